// System services of the tests, for Windows (and Wine).
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "files.h"
#include "module_path.h"
#include "system.h"
#include "unique_handle_win32.h"
#include "windows_command_line.h"

namespace {

// Once the last write end is closed and the pipe is drained, ReadFile fails, which is the normal
// end here.
std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

}  // namespace

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                     bool /*withoutFileOverride*/) {
    std::vector<CommandItem> items;
    for (const auto& argument : arguments) items.push_back({argument, true});
    // CreateProcessA takes one string instead of a list of arguments, so they are joined into a
    // single line first.
    std::string line = WindowsCommandLine(program, items, LeadBytes());
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
    UniqueHandle reader(readEnd), writer(writeEnd);
    // The pipe was made with both ends inheritable; the program is to get only the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // With this flag the three handles below count. Errors go to the test's own error stream, so
    // they do not appear in the result's output.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION started{};
    // Under 64-bit Wine a start failed now and then where the loader's heap
    // took the page Wine maps for every process (cmake/wine-run.sh now starts
    // Wine without address randomization where it can): the helper is tried
    // again, and every failure is told with its error code, so that the log
    // shows what happened.
    std::string failures;
    // At most three attempts, with no pause between them. The text of errors grows with each, and
    // the third failure ends in a test failure and a result with exit code -1 and no output.
    for (int attempt = 1; !CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          folder.c_str(), &startup, &started);
         ++attempt) {
        failures += " " + std::to_string(GetLastError());
        std::fprintf(stderr, "RunProgram: cannot start %s (attempt %d, error%s)\n", program.c_str(), attempt,
                     failures.c_str());
        if (attempt == 3) {
            ADD_FAILURE() << "cannot start " << program << ": errors" << failures;
            return {};
        }
    }
    UniqueHandle process(started.hProcess), thread(started.hThread);
    // The program has its own copy of the write end by now. Were this one left open, ReadAll would
    // wait forever.
    writer.Reset();
    RunResult result;
    // Drained before the wait, since a program blocked on a full pipe would never end.
    result.output = ReadAll(reader.Get());
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    // Codes above the range of int turn negative: an access violation, 0xC0000005, arrives as
    // -1073741819.
    result.exitCode = static_cast<int>(code);
    return result;
}

std::string TestProgramFolder() {
    const std::string self = ModuleFileName();
    // Cuts behind the last separator of either kind, so "C:\t\a.exe" gives "C:\t\".
    return self.substr(0, self.find_last_of("\\/") + 1);
}

std::string ProgramFile(const std::string& name) { return name + ".exe"; }

void SetReadOnly(const std::string& path) { ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)); }

namespace {

// Keeps the attributes the file already has, then reads them back, because only that shows whether
// the file system kept the new one. For a missing path setting them fails, and the result is
// false.
bool AddAttribute(const std::string& path, DWORD attribute) {
    const DWORD before = GetFileAttributesA(path.c_str());
    return SetFileAttributesA(path.c_str(), before | attribute) && (GetFileAttributesA(path.c_str()) & attribute) != 0;
}

}  // namespace

bool SetHidden(const std::string& path) { return AddAttribute(path, FILE_ATTRIBUTE_HIDDEN); }
bool SetSystem(const std::string& path) { return AddAttribute(path, FILE_ATTRIBUTE_SYSTEM); }

void MakeSparseFile(const std::string& path, std::uint64_t size) {
    UniqueHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.Valid());
    DWORD ignored = 0;
    // Marked sparse before it grows, so that the length set below needs no room on disk. The
    // result is not checked: where the file system has no sparse files, the file still gets its
    // length.
    DeviceIoControl(file.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile sets the length at the current file position, so the position is moved first.
    ASSERT_TRUE(SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file.Get()));
}

std::string TestedPathOf(const std::string& hostPath) {
    // Wine shows the Linux root as drive Z:.
    std::string path = "Z:" + hostPath;
    // "/tmp/a" becomes "Z:\tmp\a".
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string SmallDiskFolder() {
    const char* folder = std::getenv("ZELQ_SMALL_DISK");
    if (folder == nullptr || *folder == '\0') return std::string();
    // The variable holds a path of the host, so it is translated before the mark is looked for and
    // the folder returned.
    const std::string path = TestedPathOf(folder);
    // Only a disk that was mounted is small: the folder alone is the real disk.
    const std::string mark = path + ".mounted";
    return GetFileAttributesA(mark.c_str()) != INVALID_FILE_ATTRIBUTES ? path : std::string();
}

void FillDisk(const std::string& folder, std::uint64_t leaveFree) {
    const std::string filler = folder + "\\filler";
    UniqueHandle file(
        CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.Valid());
    static const std::string block(65536, 'x');
    std::uint64_t size = 0;
    // Ends when a write fails or puts nothing down, which is how a full disk shows.
    for (DWORD written = 0; WriteFile(file.Get(), block.data(), 65536, &written, nullptr) && written > 0;)
        size += written;
    LARGE_INTEGER end;
    // Shortening the filler gives the room back: 1048576 bytes written with a leaveFree of 4096
    // leave 1044480. A disk that had less than leaveFree to begin with gets an empty filler. The
    // file itself remains in the folder.
    end.QuadPart = static_cast<LONGLONG>(size > leaveFree ? size - leaveFree : 0);
    ASSERT_TRUE(SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file.Get()));
}

// Sharing for reading only makes opens for writing or deleting fail as long as this object lives;
// other readers still get in.
HeldOpen::HeldOpen(const std::string& path)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
}

HeldOpen::~HeldOpen() {
    // A failed open is reported by the constructor but still leaves an object, which then has
    // nothing to close.
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

bool HeldOpen::Supported() { return true; }

// Windows keeps no zombies: a process object lives only while handles to
// it are open, and the program keeps none.
bool HasChildProcesses() { return false; }

// The variable is not needed here, as the snapshot names each process's parent. Only direct
// children are found, not what they started in turn.
std::vector<unsigned long> StartedPrograms(const std::string&) {
    std::vector<unsigned long> found;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W process{};
    // Process32FirstW fails unless the size is set beforehand.
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(snapshot.Get(), &process); more; more = Process32NextW(snapshot.Get(), &process))
        if (process.th32ParentProcessID == GetCurrentProcessId()) found.push_back(process.th32ProcessID);
    return found;
}

void SetEnvironment(const std::string& name, const std::string& value) {
    // A null value removes the variable. This changes the environment that started programs
    // inherit, not the copy the C runtime keeps for getenv in this process.
    SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
}
