// Stand-in for the assembler, for Windows and POSIX test runs. It records
// how it was started (its command line as the system handed it over, the
// arguments its runtime parsed from it, also in hexadecimal, its working
// folder) in a file of ZELQ_RECORD_DIR, then, if ZELQ_RELEASE_FILE is set, stays running until
// that file exists and marks the record finished. Records are named
// "<pid>-<start stamp>", the stamp ordering the starts.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::string CommandLine(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    return GetCommandLineA();
#else
    std::string line;
    for (int i = 0; i < argc; ++i) line += (i ? " " : "") + std::string(argv[i]);
    return line;
#endif
}

std::string WorkingFolder() {
    char buffer[4096] = {};
#ifdef _WIN32
    GetCurrentDirectoryA(sizeof buffer, buffer);
#else
    if (getcwd(buffer, sizeof buffer) == nullptr) return std::string();
#endif
    return buffer;
}

unsigned long ProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// When the system created this process, as a number that orders starts:
// the order in which the program started its assemblers, whatever order
// they then run in.
unsigned long long StartStamp() {
#ifdef _WIN32
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
#else
    // Field 22 of /proc/self/stat, in clock ticks; the pid breaks ties.
    std::FILE* stat = std::fopen("/proc/self/stat", "r");
    unsigned long long ticks = 0;
    if (stat != nullptr) {
        char text[1024] = {};
        const std::size_t got = std::fread(text, 1, sizeof text - 1, stat);
        std::fclose(stat);
        const char* field = std::strrchr(text, ')');
        for (int i = 2; field != nullptr && i < 22 && static_cast<std::size_t>(field - text) < got; ++field)
            if (*field == ' ') ++i;
        if (field != nullptr) ticks = std::strtoull(field, nullptr, 10);
    }
    return ticks * 10000000ULL + ProcessId() % 10000000ULL;
#endif
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("ZELQ_RECORD_DIR");
    if (folder == nullptr) return 0;
    std::string record = "command_line=" + CommandLine(argc, argv) + "\n";
    record += "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) record += "arg" + std::to_string(i) + "=" + argv[i] + "\n";
    // The same bytes in hexadecimal, for arguments a line cannot hold.
    for (int i = 0; i < argc; ++i) record += "arg" + std::to_string(i) + ".hex=" + Hex(argv[i]) + "\n";
    record += "cwd=" + WorkingFolder() + "\n";

    // Written under another name and renamed, so a reader sees it whole.
    const std::string base =
        std::string(folder) + "/" + std::to_string(ProcessId()) + "-" + std::to_string(StartStamp());
    if (!WriteText(base + ".part", record)) return 1;
    std::filesystem::rename(base + ".part", base + ".record");

    if (const char* release = std::getenv("ZELQ_RELEASE_FILE")) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(release) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        WriteText(base + ".finished", "");
    }
    return 0;
}
