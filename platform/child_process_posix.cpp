// Starting a program as a child whose output and end this program follows,
// for Linux. posix_spawn runs only async-signal-safe steps in the child and
// reports a failed exec as its result.
#include <fcntl.h>
#include <spawn.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "child_process_posix.h"

extern char** environ;

namespace {

struct Pipe {
    UniqueFd read, write;
};

std::optional<Pipe> MakePipe() {
    int ends[2];
    // Close-on-exec: no other child inherits an end, which would keep the
    // pipe open after this child has ended.
    if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    Pipe pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
    fcntl(pipe.read.Get(), F_SETFL, fcntl(pipe.read.Get(), F_GETFL) | O_NONBLOCK);
    return pipe;
}

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

ChildExit ExitOf(int status) {
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : 0};
}

}  // namespace

std::string SignalName(int number) {
    const char* name = sigabbrev_np(number);
    return name != nullptr ? std::string("SIG") + name : std::to_string(number);
}

std::optional<ChildProcess> ChildProcess::Start(const std::string& program, const std::vector<CommandItem>& arguments,
                                                Output output, std::string& reason) {
    std::vector<std::string> texts{program};
    for (const CommandItem& argument : arguments) texts.push_back(argument.text);
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    SpawnActions actions;
    std::optional<Pipe> out, err;
    if (output == Output::Piped) {
        out = MakePipe();
        err = MakePipe();
        if (!out || !err) {
            reason = std::error_code(errno, std::generic_category()).message();
            return std::nullopt;
        }
        posix_spawn_file_actions_adddup2(actions.Get(), out->write.Get(), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(actions.Get(), err->write.Get(), STDERR_FILENO);
    }
    ChildProcess child;
    // posix_spawn gives back the error of the exec itself: EACCES, ENOENT...
    if (const int error = posix_spawn(&child.pid_, program.c_str(), actions.Get(), nullptr, argv.data(), environ)) {
        reason = std::error_code(error, std::generic_category()).message();
        return std::nullopt;
    }
    if (out) {
        child.output_ = std::move(out->read);
        child.error_ = std::move(err->read);
    }
    // The child is not reaped before Reap, so its pid names it until then.
    child.end_ = UniqueFd(static_cast<int>(syscall(SYS_pidfd_open, child.pid_, 0)));
    return child;
}

std::optional<ChildExit> ChildProcess::Reap(bool block) {
    if (exit_ || pid_ < 0) return exit_;
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (got == pid_) {
        exit_ = ExitOf(status);
        end_.Reset();
    } else if (got < 0) {
        exit_ = ChildExit{};  // reaped elsewhere: nothing more can be known
    }
    return exit_;
}

void ChildProcess::CloseOutput() {
    output_.Reset();
    error_.Reset();
}
