// Starting a program without waiting for it, for Linux and other POSIX
// systems. The program is started from a short-lived intermediate process,
// so that it is never our child and leaves no zombie behind when it ends.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "process.h"

extern char** environ;

bool StartProgram(const std::string& program, const std::vector<CommandItem>& arguments) {
    std::vector<std::string> texts{program};
    for (const CommandItem& argument : arguments) texts.push_back(argument.text);
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    const pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        pid_t started = 0;
        const int failure = posix_spawn(&started, program.c_str(), nullptr, nullptr, argv.data(), environ);
        _exit(failure == 0 ? 0 : 1);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
