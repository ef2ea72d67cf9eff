// Starting a program without waiting for it, for Linux and other POSIX
// systems. The program is started from a short-lived intermediate process,
// so that it is never our child and leaves no zombie behind when it ends.
//
// The caller may have threads: between fork and exec only async-signal-safe
// calls are made, on data prepared before the fork. A close-on-exec pipe
// brings the errno of a failed fork or exec back; it reads as empty once
// the exec has succeeded.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "process.h"
#include "unique_fd_posix.h"

extern char** environ;

namespace {

// Signals stay blocked across the forks, so that no handler of ours runs in
// a child; the started program gets default handlers and our mask back.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &saved_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;
    const sigset_t& Saved() const { return saved_; }

private:
    sigset_t saved_{};
};

[[noreturn]] void ReportAndExit(int report, int error) {
    // Nothing more can be done should the write fail: the parent then sees
    // the intermediate process's exit status.
    [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
    _exit(127);
}

// In the grandchild: only async-signal-safe calls.
[[noreturn]] void ExecProgram(const char* program, char* const* argv, char* const* envp, const sigset_t& mask,
                              int report) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        // An ignored signal stays ignored, as exec would keep it.
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaction(signal, &standard, nullptr);
    }
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    execve(program, argv, envp);
    ReportAndExit(report, errno);
}

// In the intermediate child: starts the grandchild and ends at once.
[[noreturn]] void StartGrandchild(const char* program, char* const* argv, char* const* envp, const sigset_t& mask,
                                  int report) {
    const pid_t started = fork();
    if (started < 0) ReportAndExit(report, errno);
    if (started == 0) ExecProgram(program, argv, envp, mask, report);
    _exit(0);
}

bool Reaped(pid_t child, int& status) {
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// What came through the pipe: 0 when it closed empty, the errno sent
// otherwise, or -1 when it could not be read.
int ErrorSent(int report) {
    int error = 0;
    std::size_t got = 0;
    while (got < sizeof error) {
        const ssize_t n = read(report, reinterpret_cast<char*>(&error) + got, sizeof error - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) return got == 0 ? 0 : -1;
        got += static_cast<std::size_t>(n);
    }
    return error;
}

// The reason in the system's words (strerror's, in the user's language).
StartResult Failed(int error) {
    return {false, error > 0 ? std::error_code(error, std::generic_category()).message() : std::string()};
}

}  // namespace

StartResult StartProgram(const std::string& program, const std::vector<CommandItem>& arguments) {
    std::vector<std::string> texts{program};
    for (const CommandItem& argument : arguments) texts.push_back(argument.text);
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) envp.push_back(*entry);
    envp.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return Failed(errno);
    UniqueFd reading(ends[0]);
    UniqueFd writing(ends[1]);

    pid_t middle = -1;
    int forkError = 0;
    {
        const SignalsBlocked blocked;
        middle = fork();
        if (middle == 0) StartGrandchild(program.c_str(), argv.data(), envp.data(), blocked.Saved(), ends[1]);
        forkError = errno;
    }
    if (middle < 0) return Failed(forkError);
    writing.Reset();
    int status = 0;
    // Not reaped where SIGCHLD is ignored (the system has done it): the
    // pipe alone tells then.
    const bool reaped = Reaped(middle, status);
    const int error = ErrorSent(reading.Get());
    if (error != 0) return Failed(error);
    if (reaped && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) return Failed(0);
    return {true, std::string()};
}
