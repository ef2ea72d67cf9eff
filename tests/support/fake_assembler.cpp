// Stand-in for the assembler, for Windows and POSIX test runs. It records
// how it was started (its command line as the system handed it over, the
// arguments its runtime parsed from it, also in hexadecimal, its working
// folder) in a file of ZELQ_RECORD_DIR, then, if ZELQ_RELEASE_FILE is set, stays running until
// that file exists and marks the record finished. Records are named
// "<pid>-<start stamp>", the stamp ordering the starts.
//
// With ZELQ_STAND_IN_SCRIPT set, the lines of its source that begin with
// ";!" tell it what to do, in order, each song its own way:
//   ;!out TEXT / ;!err TEXT   a line on standard output / error
//   ;!part TEXT               TEXT on standard output, no line end
//   ;!lines N                 N numbered lines on standard output
//   ;!rasm / ;!rasm error N   what the real assembler prints for a good song /
//                             for one with an error at line N (then exit 1):
//                             SGR colours, each line's reset opening the next,
//                             errors on standard output as [file:line] message
//   ;!rasmlines N             N lines shaped so, every tenth an error line
//   ;!progress                a progress line redrawn with carriage returns
//   ;!flood BYTES             that many bytes of 99-byte lines, rounded up
//   ;!touch PATH / ;!wait PATH  create PATH / wait until it exists
//   ;!output EXT              writes the output base with EXT as its file
//   ;!exit N / ;!signal N     ends with status N / by signal N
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
#include <signal.h>
#include <unistd.h>
#endif
#include <fstream>

#include "process_id.h"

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
    return ticks * 10000000ULL + ThisProcessId() % 10000000ULL;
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

// Polls for `path` to exist, giving up after a minute so that a test that
// never makes it leaves no stand-in behind.
void WaitFor(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the poll's interval
}

// The output base as the program gave it: the argument after "-o".
std::string OutputBase(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "-o") return argv[i + 1];
    return std::string();
}

// What the real assembler writes: colours whether or not it writes to a
// terminal, the reset at the start of the next line.
std::string RasmError(const std::string& source, long line) {
    return "\x1b[0m\x1b[31m[" + source + ":" + std::to_string(line) +
           "] expression [NOWHERE] keyword [NOWHERE] not found in variables, labels or aliases\n";
}

std::string RasmOutput(const std::string& source, const std::string& base, long errorLine) {
    std::string text = "\x1b[32mPre-processing [" + source + "]\n\x1b[0m\x1b[32mAssembling\n";
    if (errorLine > 0) return text + RasmError(source, errorLine) + "\x1b[0m\x1b[31m1 error\n\x1b[0m";
    return text + "\x1b[0m\x1b[97mWrite binary file " + base + ".bin (3 bytes)\x1b[0m\n\x1b[0m\n";
}

int RunScript(int argc, char** argv) {
    if (argc < 2) return 0;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::ifstream source(argv[1], std::ios::binary);
    std::string line;
    while (std::getline(source, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(";!", 0) != 0) continue;
        const std::size_t blank = line.find(' ');
        const std::string command = line.substr(2, blank == std::string::npos ? std::string::npos : blank - 2);
        const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        // Each line in one write, whole beside the lines of other processes.
        const auto say = [](std::FILE* stream, const std::string& text) {
            std::fwrite(text.data(), 1, text.size(), stream);
        };
        if (command == "out") say(stdout, value + "\n");
        if (command == "err") say(stderr, value + "\n");
        if (command == "part") say(stdout, value);
        if (command == "lines")
            for (long i = 1, n = std::atol(value.c_str()); i <= n; ++i)
                say(stdout, "line " + std::to_string(i) + " of " + std::to_string(n) + "\n");
        if (command == "flood") {  // whole lines, the last one perhaps past BYTES
            std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
            const std::string text = std::string(98, 'x') + "\n";
            for (long long left = std::atoll(value.c_str()); left > 0; left -= 99)
                std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        }
        if (command == "rasm") {
            const long errorLine = value.rfind("error ", 0) == 0 ? std::atol(value.c_str() + 6) : 0;
            say(stdout, RasmOutput(argv[1], OutputBase(argc, argv), errorLine));
            if (errorLine > 0) return 1;
            WriteText(OutputBase(argc, argv) + ".bin", "\x01\x02\x03");
        }
        if (command == "rasmlines") {
            std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
            for (long i = 1, n = std::atol(value.c_str()); i <= n; ++i)
                say(stdout, i % 10 == 0
                                ? RasmError(argv[1], i)
                                : "\x1b[0m\x1b[32mline " + std::to_string(i) + " of " + std::to_string(n) + "\n");
            say(stdout, "\x1b[0m");
            std::fflush(stdout);
        }
        if (command == "progress") say(stdout, "  0%\r 50%\r100%\x1b[K\n");
        if (command == "touch") WriteText(value, "");
        if (command == "wait") WaitFor(value);
        if (command == "output") WriteText(OutputBase(argc, argv) + value, "built\n");
        if (command == "exit") return std::atoi(value.c_str());
#ifndef _WIN32
        if (command == "signal") raise(std::atoi(value.c_str()));
#endif
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("ZELQ_RECORD_DIR");
    const bool script = std::getenv("ZELQ_STAND_IN_SCRIPT") != nullptr;
    if (folder == nullptr) return script ? RunScript(argc, argv) : 0;
    std::string record = "command_line=" + CommandLine(argc, argv) + "\n";
    record += "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) record += "arg" + std::to_string(i) + "=" + argv[i] + "\n";
    // The same bytes in hexadecimal, for arguments a line cannot hold.
    for (int i = 0; i < argc; ++i) record += "arg" + std::to_string(i) + ".hex=" + Hex(argv[i]) + "\n";
    record += "cwd=" + WorkingFolder() + "\n";

    // Written under another name and renamed, so a reader sees it whole.
    const std::string base =
        std::string(folder) + "/" + std::to_string(ThisProcessId()) + "-" + std::to_string(StartStamp());
    if (!WriteText(base + ".part", record)) return 1;
    std::filesystem::rename(base + ".part", base + ".record");

    if (const char* release = std::getenv("ZELQ_RELEASE_FILE")) {
        WaitFor(release);
        WriteText(base + ".finished", "");
    }
    return script ? RunScript(argc, argv) : 0;
}
