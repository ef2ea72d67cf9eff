// System services of the tests, for Linux.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "module_path.h"
#include "system.h"
#include "unique_fd_posix.h"

namespace {

std::vector<std::string> CommandFor(const std::string& program, const std::vector<std::string>& arguments,
                                    bool withoutFileOverride) {
    std::vector<std::string> command;
    // When root starts a program, it gets back only the capabilities the bounding set still holds,
    // so dropping them there makes file permissions count. Other users have nothing to drop. The
    // "--" keeps setpriv from reading the program's arguments as its own options.
    if (withoutFileOverride && geteuid() == 0)
        command = {"setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner", "--"};
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

}  // namespace

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                     bool withoutFileOverride) {
    std::vector<std::string> command = CommandFor(program, arguments, withoutFileOverride);
    // Holds pointers into the strings of command, which must stay unchanged until execvp. Built
    // before the fork, so that the child need not allocate.
    std::vector<char*> argv;
    for (auto& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    int ends[2];
    // Both ends close on exec; the copy dup2 makes does not carry the flag, so the program keeps
    // the pipe as its standard output only.
    if (pipe2(ends, O_CLOEXEC) != 0) return {};
    UniqueFd reader(ends[0]), writer(ends[1]);
    const pid_t child = fork();
    if (child == 0) {
        dup2(writer.Get(), STDOUT_FILENO);
        // _exit leaves without flushing the stream buffers or running the exit handlers copied
        // from the test process. The caller sees 126 for a folder that cannot be entered, 127 for
        // a program that cannot be started.
        if (chdir(folder.c_str()) != 0) _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // While this process held a write end, the loop below would never see the end of the output.
    writer.Reset();
    RunResult result;
    char buffer[4096];
    // Read to the end before waiting: a program that fills the pipe would block, and waiting for
    // it first would never end.
    for (ssize_t got; (got = read(reader.Get(), buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal gives 128 plus its number, so SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string TestProgramFolder() {
    const std::string self = ModuleFileName();
    return self.substr(0, self.rfind('/') + 1);
}

std::string ProgramFile(const std::string& name) { return name; }

void SetReadOnly(const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0444), 0); }
bool SetHidden(const std::string&) { return false; }
bool SetSystem(const std::string&) { return false; }

void MakeSparseFile(const std::string& path, std::uint64_t size) {
    UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(file.Valid());
    // Lengthening the empty file writes no data: it becomes one hole that reads as zeros.
    ASSERT_EQ(ftruncate(file.Get(), static_cast<off_t>(size)), 0);
}

std::string TestedPathOf(const std::string& hostPath) { return hostPath; }

std::string SmallDiskFolder() {
    const char* folder = std::getenv("ZELQ_SMALL_DISK");
    if (folder == nullptr || *folder == '\0') return std::string();
    // Only a disk that was mounted is small: the folder alone is the real disk.
    const std::string mark = std::string(folder) + ".mounted";
    return access(mark.c_str(), F_OK) == 0 ? std::string(folder) : std::string();
}

void FillDisk(const std::string& folder, std::uint64_t leaveFree) {
    const std::string filler = folder + "/filler";
    UniqueFd file(open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(file.Valid());
    static const std::string block(65536, 'x');
    std::uint64_t size = 0;
    // Writes until the disk takes no more; a short write counts with what it put down.
    for (ssize_t written; (written = write(file.Get(), block.data(), block.size())) > 0;)
        size += static_cast<std::uint64_t>(written);
    // Cutting the filler's end frees the room: after 1048576 bytes and a leaveFree of 4096,
    // 1044480 stay. If less than leaveFree was written, the filler becomes empty. It stays in the
    // folder and holds its room until someone deletes it.
    ASSERT_EQ(ftruncate(file.Get(), static_cast<off_t>(size > leaveFree ? size - leaveFree : 0)), 0);
}

HeldOpen::HeldOpen(const std::string&) {}
HeldOpen::~HeldOpen() = default;
bool HeldOpen::Supported() { return false; }

// Looking has an effect: if a child has ended, this call reaps it, and its status is gone for a
// later waitpid.
bool HasChildProcesses() {
    // ECHILD: no child at all, neither running nor left as a zombie.
    return waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD;
}

std::vector<unsigned long> StartedPrograms(const std::string& variable) {
    std::vector<unsigned long> found;
    const std::string self = std::to_string(getpid());
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        // A process that has ended is gone, or a zombie whose environment reads empty.
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        // Entries in environ end with a zero byte. The whole entry has to match, so "NAME=1" does
        // not find a process with "NAME=10". A file that cannot be opened yields no entries.
        for (std::string item; std::getline(environment, item, '\0');) {
            if (item == variable) {
                found.push_back(std::stoul(pid));
                break;
            }
        }
    }
    return found;
}

void SetEnvironment(const std::string& name, const std::string& value) {
    // An empty value removes the variable, so this function cannot set one to empty text.
    if (value.empty())
        unsetenv(name.c_str());
    else
        setenv(name.c_str(), value.c_str(), 1);
}
