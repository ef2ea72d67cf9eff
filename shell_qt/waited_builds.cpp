// The command line's builds with --wait: each assembler waited for.
#include "waited_builds.h"

#include <QCoreApplication>

#include "locale_text.h"
#include "quoted_name.h"

namespace {

class Failures {
public:
    static std::string Of(const std::string& path, const ChildExit& exit) {
        const QString name = QString::fromStdString(FromLocaleEncoding(QuotedName(path)));
        const QString text = exit.signaled
                                 ? QCoreApplication::translate("Failures", "the assembler failed on %1 (signal %2)")
                                       .arg(name, QString::fromStdString(SignalName(exit.code)))
                                 : QCoreApplication::translate("Failures", "the assembler failed on %1 (status %2)")
                                       .arg(name)
                                       .arg(exit.code);
        return text.toStdString();
    }
};

}  // namespace

StartResult WaitedBuilds::Start(const AssemblerCommand& command) {
    std::error_code reason;
    // Ended with this program: a signal that ends the wait ends the
    // assembler too, and none is left running without it.
    std::optional<ChildProcess> child =
        ChildProcess::Start(command.program, command.arguments, ChildProcess::Output::EndingWithUs, reason);
    if (!child) return {false, reason};
    builds_.push_back({command.source, std::move(*child)});
    return {true, {}};
}

std::vector<std::string> WaitedBuilds::WaitForAll() {
    std::vector<std::string> failures;
    for (Build& build : builds_) {
        const std::optional<ChildExit> exit = build.child.Reap(true);
        if (exit && !exit->Succeeded()) failures.push_back(Failures::Of(build.path, *exit));
    }
    builds_.clear();
    return failures;
}
