// The command line's builds with --wait: each assembler waited for.
#include "waited_builds.h"

#include <signal.h>

#include <QCoreApplication>
#include <atomic>
#include <iterator>

#include "locale_text.h"
#include "quoted_name.h"
#include "signal_action_posix.h"

namespace {

class Failures {
    Q_DECLARE_TR_FUNCTIONS(Failures)

public:
    static std::string Of(const std::string& path, const ChildExit& exit) {
        const QString name = QString::fromStdString(FromLocaleEncoding(QuotedName(path)));
        const QString text =
            exit.signaled
                ? tr("the assembler failed on %1 (signal %2)").arg(name, QString::fromStdString(SignalName(exit.code)))
                : tr("the assembler failed on %1 (status %2)").arg(name).arg(exit.code);
        return text.toStdString();
    }
};

constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::atomic<pid_t> waitedChild{-1};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the handler reads it");

// Gives the signal to the assembler being waited for, then ends the program
// as the signal would have: no assembler is left running without it.
extern "C" void ForwardAndEnd(int signalNumber) {
    const pid_t child = waitedChild.load();
    if (child > 0) kill(child, signalNumber);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signalNumber, &standard, nullptr);
    raise(signalNumber);
}

// While it lives, the signals that end the program are passed on to the
// assembler waited for; one ignored (nohup) stays ignored.
class SignalsForwarded {
public:
    SignalsForwarded() {
        struct sigaction ours {};
        ours.sa_handler = ForwardAndEnd;
        sigemptyset(&ours.sa_mask);
        for (std::size_t i = 0; i < std::size(kForwarded); ++i)
            taken_[i] = TakeIfDefault(kForwarded[i], ours, previous_[i]);
    }
    ~SignalsForwarded() {
        waitedChild.store(-1);
        for (std::size_t i = 0; i < std::size(kForwarded); ++i)
            if (taken_[i]) sigaction(kForwarded[i], &previous_[i], nullptr);
    }
    SignalsForwarded(const SignalsForwarded&) = delete;
    SignalsForwarded& operator=(const SignalsForwarded&) = delete;

private:
    struct sigaction previous_[std::size(kForwarded)] = {};
    bool taken_[std::size(kForwarded)] = {};
};

}  // namespace

StartResult WaitedBuilds::Start(const AssemblerCommand& command) {
    std::error_code reason;
    std::optional<ChildProcess> child =
        ChildProcess::Start(command.program, command.arguments, ChildProcess::Output::Inherited, reason);
    if (!child) return {false, reason};
    builds_.push_back({command.source, std::move(*child)});
    return {true, {}};
}

std::vector<std::string> WaitedBuilds::WaitForAll() {
    std::vector<std::string> failures;
    const SignalsForwarded forwarded;
    for (Build& build : builds_) {
        waitedChild.store(build.child.Pid());
        const std::optional<ChildExit> exit = build.child.Reap(true);
        waitedChild.store(-1);
        if (exit && !exit->Succeeded()) failures.push_back(Failures::Of(build.path, *exit));
    }
    builds_.clear();
    return failures;
}
