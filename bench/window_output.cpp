// The window's output view under load: one drop of many songs, each built
// by a stand-in assembler that prints many lines as the real one does
// (colour codes at line starts, resets opening the next line, every tenth
// an error naming its song). Measures the time from
// the drop to the last closing line and the program's memory after it; or,
// as the reference, the same assemblers started with their output piped
// and read by a plain poll loop that keeps nothing.
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assembler_lookup.h"
#include "main_window.h"
#include "output_view.h"
#include "process_posix.h"
#include "shown_builds.h"
#include "window_drops.h"

namespace {

long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if (name == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

std::vector<QByteArray> MakeSongs(const QTemporaryDir& folder, int songs, int lines) {
    std::vector<QByteArray> paths;
    for (int i = 0; i < songs; ++i) {
        const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("song%1.asm").arg(i)));
        WriteAll(path, ";!rasmlines " + QByteArray::number(lines) + "\n");
        paths.push_back(path);
    }
    return paths;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Window(const std::vector<QByteArray>& songs) {
    MainWindow window;
    window.SetErrorBox([](const std::string& message) { std::fprintf(stderr, "error: %s\n", message.c_str()); });
    window.show();
    QApplication::processEvents();
    const long before = StatusKiB("VmRSS:");
    QByteArray list;
    for (const QByteArray& song : songs) list += FileUrl(song) + "\r\n";
    const auto start = std::chrono::steady_clock::now();
    if (!Drop(window, list)) return 1;
    const int last = static_cast<int>(songs.size());
    while (window.Output()->SectionLines(last).isEmpty()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.Builds().WaitForAll();
    const double elapsed = Seconds(start);
    // What the builds let go of goes, as the window's own event loop would
    // see to; a loop of processEvents() alone keeps it.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long after = StatusKiB("VmRSS:"), peak = StatusKiB("VmHWM:");
    std::printf("window %.3f %ld %ld %ld %zu\n", elapsed, before, after, peak, window.Output()->KeptBytes());
    return 0;
}

int Reference(const std::vector<QByteArray>& songs) {
    const auto start = std::chrono::steady_clock::now();
    const std::string assembler = FindAssembler(kLinuxAssembler);
    std::vector<ChildProcess> children;
    std::vector<pollfd> open;
    for (const QByteArray& song : songs) {
        std::error_code reason;
        const AssemblerCommand command = AssemblerCommandFor(assembler, song.toStdString());
        auto child = ChildProcess::Start(command.program, command.arguments, ChildProcess::Output::Piped, reason);
        if (!child) return 1;
        open.push_back({child->OutputFd(), POLLIN, 0});
        open.push_back({child->ErrorFd(), POLLIN, 0});
        children.push_back(std::move(*child));
    }
    char buffer[65536];
    std::size_t left = open.size();
    while (left > 0) {
        poll(open.data(), open.size(), -1);
        for (pollfd& stream : open) {
            if (stream.fd < 0 || stream.revents == 0) continue;
            if (read(stream.fd, buffer, sizeof buffer) <= 0) {
                stream.fd = -1;
                --left;
            }
        }
    }
    for (ChildProcess& child : children) child.Reap(true);
    std::printf("reference %.3f %ld %ld %ld 0\n", Seconds(start), 0L, StatusKiB("VmRSS:"), StatusKiB("VmHWM:"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_output window|reference SONGS LINES\n");
        return 2;
    }
    qputenv("ZELQ_STAND_IN_SCRIPT", "1");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const std::vector<QByteArray> songs = MakeSongs(folder, std::atoi(argv[2]), std::atoi(argv[3]));
    return std::string(argv[1]) == "window" ? Window(songs) : Reference(songs);
}
