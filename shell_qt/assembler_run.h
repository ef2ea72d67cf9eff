// One running assembler of the window: its two output streams read as they
// arrive, as a terminal shows them, and its end, all from the event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "process_posix.h"
#include "terminal_lines.h"

class AssemblerRun : public QObject {
    Q_OBJECT

public:
    enum class Stream { Output, Error };
    using LinesSink = std::function<void(Stream, const std::vector<StyledLine>&)>;
    using EndSink = std::function<void(const ChildExit&)>;

    /// Follows `child`, started with its output piped, until it ends.
    AssemblerRun(ChildProcess child, LinesSink lines, EndSink ended, QObject* parent);

private:
    struct Reader {
        int fd;
        Stream stream;
        TerminalLines lines;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    void Watch(Reader& reader);
    void Read(Reader& reader, std::size_t budget) noexcept;
    void End() noexcept;

    ChildProcess child_;
    LinesSink linesSink_;
    EndSink endSink_;
    Reader output_, error_;
    std::unique_ptr<QSocketNotifier> end_;
    bool running_ = true;
};
