// Starting a program on POSIX systems: detached (StartProgram of
// process.h), or kept as this program's child, its output read through
// pipes or left on this program's own streams, and its end seen through a
// descriptor that a poll or an event loop can watch. Both are one start
// (process_posix.cpp).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "unique_fd_posix.h"

/// How a child ended: its exit status, or the signal that ended it.
struct ChildExit {
    bool signaled = false;
    int code = 0;  // the status, or the signal's number
    bool Succeeded() const { return !signaled && code == 0; }
};

/// The name of signal `number`, as "SIGKILL"; its number when it has none.
std::string SignalName(int number);

class ChildProcess {
public:
    /// Inherited: on this program's standard output and error; Piped: see
    /// below; EndingWithUs: inherited, and ended by the system (SIGTERM)
    /// when this program ends, whatever ends it.
    enum class Output { Inherited, Piped, EndingWithUs };

    /// Starts `program` with `arguments`, in the current folder and
    /// environment. With Output::Piped its standard output and error are
    /// pipes read through OutputFd and ErrorFd (non-blocking). Empty when
    /// it could not be started, with the system's reason in `reason`.
    static std::optional<ChildProcess> Start(const std::string& program, const std::vector<CommandItem>& arguments,
                                             Output output, std::error_code& reason);

    ChildProcess(ChildProcess&&) noexcept = default;
    ChildProcess& operator=(ChildProcess&&) noexcept = default;
    /// Neither kills nor waits for a child still running: it goes on.
    ~ChildProcess() = default;

    int OutputFd() const { return output_.Get(); }
    int ErrorFd() const { return error_.Get(); }
    /// Readable once the child has ended; -1 where the system has none.
    int EndFd() const { return end_.Get(); }

    /// How the child ended, once it has; reaps it. Without `block`, empty
    /// while it still runs.
    std::optional<ChildExit> Reap(bool block);
    /// Closes the pipes of its output.
    void CloseOutput();

private:
    ChildProcess() = default;
    pid_t pid_ = -1;
    UniqueFd output_, error_, end_;
    std::optional<ChildExit> exit_;
};
