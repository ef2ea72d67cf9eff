// One running assembler: its output read as it comes, its end seen.
#include "assembler_run.h"

#include <unistd.h>

#include <cerrno>

namespace {

// What one wake-up reads at most, so that a printer that never stops
// leaves the window time for its other work.
constexpr std::size_t kReadBudget = 1 << 20;
// The characters of a line shown as one; a longer one is shown in pieces.
constexpr std::size_t kLongestLine = 1024;

}  // namespace

AssemblerRun::AssemblerRun(ChildProcess child, LinesSink lines, EndSink ended, QObject* parent)
    : QObject(parent),
      child_(std::move(child)),
      linesSink_(std::move(lines)),
      endSink_(std::move(ended)),
      output_{child_.OutputFd(), Stream::Output, TerminalLines(kLongestLine), nullptr},
      error_{child_.ErrorFd(), Stream::Error, TerminalLines(kLongestLine), nullptr} {
    Watch(output_);
    Watch(error_);
    if (child_.EndFd() >= 0) {
        end_ = std::make_unique<QSocketNotifier>(child_.EndFd(), QSocketNotifier::Read);
        connect(end_.get(), &QSocketNotifier::activated, this, [this] { End(); });
    }
}

void AssemblerRun::Watch(Reader& reader) {
    reader.notifier = std::make_unique<QSocketNotifier>(reader.fd, QSocketNotifier::Read);
    connect(reader.notifier.get(), &QSocketNotifier::activated, this, [this, &reader] {
        Read(reader, kReadBudget);
        // Without a descriptor for its end, the end of both streams is the end.
        if (!end_ && !output_.notifier->isEnabled() && !error_.notifier->isEnabled()) End();
    });
}

void AssemblerRun::Read(Reader& reader, std::size_t budget) noexcept {
    try {
        char buffer[65536];
        std::size_t taken = 0;
        while (reader.notifier->isEnabled() && taken < budget) {
            const ssize_t got = read(reader.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno == EAGAIN) break;
            if (got <= 0) {
                reader.notifier->setEnabled(false);  // end of the stream
                linesSink_(reader.stream, reader.lines.Finish());
                break;
            }
            taken += static_cast<std::size_t>(got);
            linesSink_(reader.stream, reader.lines.Add(std::string_view(buffer, static_cast<std::size_t>(got))));
        }
    } catch (...) {
        // Nothing may leave a callback of the event loop.
    }
}

void AssemblerRun::End() noexcept {
    if (!running_) return;
    const std::optional<ChildExit> exit = child_.Reap(!end_);
    if (!exit) return;
    running_ = false;
    if (end_) end_->setEnabled(false);
    // What it wrote before it ended is in the pipes; whatever a process it
    // left behind writes later is not its output.
    for (Reader* reader : {&output_, &error_}) {
        Read(*reader, 16 * kReadBudget);
        if (reader->notifier->isEnabled()) {
            reader->notifier->setEnabled(false);
            try {
                linesSink_(reader->stream, reader->lines.Finish());
            } catch (...) {
            }
        }
    }
    child_.CloseOutput();
    try {
        endSink_(*exit);
    } catch (...) {
    }
}
