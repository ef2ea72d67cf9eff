// Starting a program, for Linux and other POSIX systems: one start, either
// detached or kept as a child, from one argument vector, its failure in the
// system's words.
//
// Detached, the program is started from a short-lived intermediate process,
// so that it is never our child and leaves no zombie behind when it ends.
// The caller may have threads: between fork and exec only async-signal-safe
// calls are made, on data prepared before the fork. A close-on-exec pipe
// brings the errno of a failed fork or exec back; it reads as empty once
// the exec has succeeded.
//
// Kept, it is our child, with its output on pipes or on our own streams,
// started by posix_spawn: it copies none of our memory (a window's builds
// start many children) and reports a failed exec as its result.
#include "process_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "c_string_vector.h"

extern char** environ;

namespace {

std::vector<std::string> CommandTexts(const std::string& program, const std::vector<CommandItem>& arguments) {
    std::vector<std::string> texts{program};
    for (const CommandItem& argument : arguments) texts.push_back(argument.text);
    return texts;
}

// The program's argument and environment vectors, built before the fork.
class ArgumentVector {
public:
    ArgumentVector(const std::string& program, const std::vector<CommandItem>& arguments)
        : argv_(CommandTexts(program, arguments)) {
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) envp_.push_back(*entry);
        envp_.push_back(nullptr);
    }
    const char* Program() const { return argv_.Data()[0]; }
    char* const* Argv() const { return argv_.Data(); }
    char* const* Envp() const { return envp_.data(); }

private:
    CStringVector argv_;
    std::vector<char*> envp_;
};

struct Pipe {
    UniqueFd read, write;
};

// Close-on-exec, so that no other child inherits an end, which would keep
// the pipe open after this child has ended. Both ends above the standard
// streams, so that putting one end on a standard stream in the child never
// closes another.
std::optional<Pipe> MakePipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    Pipe pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
    for (UniqueFd* end : {&pipe.read, &pipe.write}) {
        if (end->Get() > STDERR_FILENO) continue;
        UniqueFd moved(fcntl(end->Get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
        if (!moved.Valid()) return std::nullopt;
        *end = std::move(moved);
    }
    return pipe;
}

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

// What the child does before the exec, prepared before the fork.
struct ChildSetup {
    const ArgumentVector& command;
    const sigset_t& mask;
    int report;  // the write end of the errno pipe
};

[[noreturn]] void ReportAndExit(int report, int error) {
    // Nothing more can be done should the write fail: the parent then sees
    // the intermediate process's exit status.
    [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
    _exit(127);
}

// In the grandchild: only async-signal-safe calls.
[[noreturn]] void ExecProgram(const ChildSetup& setup) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        // An ignored signal stays ignored, as exec would keep it.
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaction(signal, &standard, nullptr);
    }
    sigprocmask(SIG_SETMASK, &setup.mask, nullptr);
    execve(setup.command.Program(), setup.command.Argv(), setup.command.Envp());
    ReportAndExit(setup.report, errno);
}

// In the intermediate child of a detached start: starts the program and
// ends at once.
[[noreturn]] void StartGrandchild(const ChildSetup& setup) {
    const pid_t started = fork();
    if (started < 0) ReportAndExit(setup.report, errno);
    if (started == 0) ExecProgram(setup);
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

// The system's reason; empty where there is no errno to tell.
std::error_code Reason(int error) {
    return error > 0 ? std::error_code(error, std::generic_category()) : std::error_code();
}

struct Started {
    pid_t pid = -1;  // the child kept; 0 for a detached start
    std::error_code reason;
};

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

Started SpawnKept(const ArgumentVector& command, int output, int error) {
    SpawnActions actions;
    if (output >= 0) posix_spawn_file_actions_adddup2(actions.Get(), output, STDOUT_FILENO);
    if (error >= 0) posix_spawn_file_actions_adddup2(actions.Get(), error, STDERR_FILENO);
    pid_t pid = -1;
    if (const int failed = posix_spawn(&pid, command.Program(), actions.Get(), nullptr, command.Argv(), command.Envp()))
        return {-1, Reason(failed)};
    return {pid, {}};
}

// Through an intermediate process, reaped here before returning.
Started StartDetached(const ArgumentVector& command) {
    std::optional<Pipe> report = MakePipe();
    if (!report) return {-1, Reason(errno)};
    pid_t pid = -1;
    int forkError = 0;
    {
        const SignalsBlocked blocked;
        const ChildSetup setup{command, blocked.Saved(), report->write.Get()};
        pid = fork();
        if (pid == 0) StartGrandchild(setup);
        forkError = errno;
    }
    if (pid < 0) return {-1, Reason(forkError)};
    report->write.Reset();
    int status = 0;
    // Not reaped where SIGCHLD is ignored (the system has done it): the
    // pipe alone tells then.
    const bool reaped = Reaped(pid, status);
    const int sent = ErrorSent(report->read.Get());
    if (sent != 0) return {-1, Reason(sent)};
    if (reaped && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) return {-1, {}};
    return {0, {}};
}

// A child on this program's own streams that the system ends (SIGTERM)
// when this program ends, whatever ends it: none is left running after a
// signal that nothing could pass on (SIGKILL), or that came before there
// was a handler to pass it on.
Started StartEndingWithUs(const ArgumentVector& command) {
    std::optional<Pipe> report = MakePipe();
    if (!report) return {-1, Reason(errno)};
    const pid_t parent = getpid();
    pid_t pid = -1;
    int forkError = 0;
    {
        const SignalsBlocked blocked;
        const ChildSetup setup{command, blocked.Saved(), report->write.Get()};
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // Ended already, before that was asked.
            if (getppid() != parent) _exit(127);
            ExecProgram(setup);
        }
        forkError = errno;
    }
    if (pid < 0) return {-1, Reason(forkError)};
    report->write.Reset();
    // The pipe closes at the exec, or brings its errno.
    if (const int sent = ErrorSent(report->read.Get()); sent != 0) {
        int status = 0;
        Reaped(pid, status);
        return {-1, Reason(sent)};
    }
    return {pid, {}};
}

// How a program is started: detached, kept with its standard output and
// error on these descriptors (-1: on ours), or kept and ended with us.
struct StartOptions {
    bool detached = false;
    int output = -1;
    int error = -1;
    bool endsWithUs = false;
};

// The one start, for every way.
Started StartProcess(const std::string& program, const std::vector<CommandItem>& arguments,
                     const StartOptions& options) {
    const ArgumentVector command(program, arguments);
    if (options.detached) return StartDetached(command);
    if (options.endsWithUs) return StartEndingWithUs(command);
    return SpawnKept(command, options.output, options.error);
}

ChildExit ExitOf(int status) {
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : 0};
}

}  // namespace

std::error_code StartProblem(const std::string& program) {
    // What execve would refuse, asked as it asks: a folder or a device is
    // refused as not executable.
    struct stat info {};
    if (stat(program.c_str(), &info) != 0) return {errno, std::generic_category()};
    if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::permission_denied);
    if (access(program.c_str(), X_OK) != 0) return {errno, std::generic_category()};
    // A script names its interpreter on its first line, which execve reads
    // (up to 256 bytes); a program that may not be read is left to it.
    UniqueFd file(open(program.c_str(), O_RDONLY | O_CLOEXEC));
    char head[256];
    const ssize_t got = file.Valid() ? read(file.Get(), head, sizeof head) : -1;
    if (got < 2 || head[0] != '#' || head[1] != '!') return {};
    const std::string line(head + 2, static_cast<std::size_t>(got - 2));
    const std::size_t from = line.find_first_not_of(" \t");
    if (from == std::string::npos || line[from] == '\n')
        return std::make_error_code(std::errc::executable_format_error);
    const std::string interpreter = line.substr(from, line.find_first_of(" \t\n", from) - from);
    if (stat(interpreter.c_str(), &info) != 0) return {errno, std::generic_category()};
    if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::permission_denied);
    if (access(interpreter.c_str(), X_OK) != 0) return {errno, std::generic_category()};
    return {};
}

StartResult StartProgram(const std::string& program, const std::vector<CommandItem>& arguments) {
    Started started = StartProcess(program, arguments, StartOptions{true});
    return {started.pid >= 0, started.reason};
}

std::string SignalName(int number) {
    const char* name = sigabbrev_np(number);
    return name != nullptr ? std::string("SIG") + name : std::to_string(number);
}

std::optional<ChildProcess> ChildProcess::Start(const std::string& program, const std::vector<CommandItem>& arguments,
                                                Output output, std::error_code& reason) {
    std::optional<Pipe> out, err;
    if (output == Output::Piped) {
        out = MakePipe();
        err = MakePipe();
        if (!out || !err) {
            reason = Reason(errno);
            return std::nullopt;
        }
    }
    Started started = StartProcess(
        program, arguments,
        StartOptions{false, out ? out->write.Get() : -1, err ? err->write.Get() : -1, output == Output::EndingWithUs});
    if (started.pid < 0) {
        reason = started.reason;
        return std::nullopt;
    }
    ChildProcess child;
    child.pid_ = started.pid;
    if (out) {
        fcntl(out->read.Get(), F_SETFL, fcntl(out->read.Get(), F_GETFL) | O_NONBLOCK);
        fcntl(err->read.Get(), F_SETFL, fcntl(err->read.Get(), F_GETFL) | O_NONBLOCK);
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
