// The window's builds: each assembler kept, its output shown, its end told.
#include "shown_builds.h"

#include <malloc.h>
#include <sys/stat.h>

#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "file_paths.h"
#include "local_text.h"
#include "output_view.h"

namespace {

long long Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The files the assembler made: the output base with an extension of its
// own, written since the build started.
std::vector<std::string> OutputFiles(const std::string& source, long long since) {
    namespace fs = std::filesystem;
    const std::string base = ChangeFileExt(source, "");
    const std::string folder = ExtractFilePath(base);
    const std::string prefix = base.substr(folder.size()) + ".";
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || folder + name == source) continue;
        struct stat info {};
        if (stat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_mtime < since) continue;
        found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

ShownBuilds::ShownBuilds(OutputView& view, QObject* parent) : QObject(parent), view_(view) {}

StartResult ShownBuilds::Start(const AssemblerCommand& command) {
    std::error_code reason;
    std::optional<ChildProcess> child =
        ChildProcess::Start(command.program, command.arguments, ChildProcess::Output::Piped, reason);
    if (!child) return {false, reason};
    const int id = nextId_++;
    const int section = view_.BeginBuild(tr("Building %1").arg(LocalText(command.source)));
    auto* run = new AssemblerRun(
        std::move(*child),
        [this, section](AssemblerRun::Stream stream, const std::vector<StyledLine>& lines) {
            view_.AddLines(section, lines, stream == AssemblerRun::Stream::Error);
        },
        [this, id](const ChildExit& exit) { Ended(id, exit); }, this);
    builds_.emplace(id, Build{section, command.source, Now(), run});
    ++running_;
    return {true, {}};
}

QString ShownBuilds::ClosingLine(const Build& build, const ChildExit& exit) const {
    // The heading above names the whole path.
    const QString name = LocalText(build.path.substr(ExtractFilePath(build.path).size()));
    if (exit.signaled)
        return tr("%1: FAILED, the assembler was ended by %2").arg(name, QString::fromStdString(SignalName(exit.code)));
    if (exit.code != 0) return tr("%1: FAILED, the assembler ended with status %2").arg(name).arg(exit.code);
    QStringList outputs;
    for (const std::string& file : OutputFiles(build.path, build.started)) outputs.push_back(LocalText(file));
    if (outputs.isEmpty()) return tr("%1: done, status 0").arg(name);
    return tr("%1: done, status 0, output %2").arg(name, outputs.join(QStringLiteral(", ")));
}

void ShownBuilds::Ended(int id, const ChildExit& exit) noexcept {
    const auto found = builds_.find(id);
    if (found == builds_.end()) return;
    try {
        const QString closing = ClosingLine(found->second, exit);
        view_.EndBuild(found->second.section, closing, !exit.Succeeded());
        emit BuildEnded(closing);
    } catch (...) {
        // Out of memory, say: the build has ended all the same, and is
        // counted so, or the program would wait for it for ever.
    }
    // Deleted later, from the event loop: this runs inside the run's own
    // callback, which must not delete its run.
    found->second.run->deleteLater();
    builds_.erase(found);
    if (--running_ > 0) return;
    // The window waits now, maybe for long: what the builds' output took
    // on the way and let go of goes back to the system.
    malloc_trim(0);
    emit AllEnded();
}

void ShownBuilds::WaitForAll() {
    if (running_ == 0) return;
    QEventLoop loop;
    connect(this, &ShownBuilds::AllEnded, &loop, &QEventLoop::quit);
    loop.exec();
}
