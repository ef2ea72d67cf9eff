// Benchmark program: the least I/O a song rewrite can do. Writes the origin
// line to a new file DEST, then SOURCE through one buffer of 1 MiB, reused
// for every piece, and flushes DEST to disk (fsync, FlushFileBuffers).
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t kPiece = 1 << 20;
// Written without its closing NUL, hence the sizeof minus 1 below: 11 bytes with CR LF.
constexpr char kOrigin[] = "org #d500\r\n";

#ifdef _WIN32
// One call must take every byte; a short count is a failure and is not retried.
bool WriteWhole(HANDLE out, const char* bytes, DWORD size) {
    DWORD written = 0;
    return WriteFile(out, bytes, size, &written, nullptr) && written == size;
}

bool Copy(const char* source, const char* dest) {
    // Sharing for reading only makes the second open fail when DEST is the same file, before
    // CREATE_ALWAYS could empty it.
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    HANDLE out = CreateFileA(dest, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        CloseHandle(in);
        return false;
    }
    // Left uninitialised, so no time goes into clearing 1 MiB; only the bytes a read has filled
    // are written.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    bool ok = WriteWhole(out, kOrigin, sizeof kOrigin - 1);
    for (DWORD got = 0; ok;) {
        ok = ReadFile(in, buffer.get(), kPiece, &got, nullptr) != 0;
        // A successful read of 0 bytes is the end of the file, so ok stays true here.
        if (!ok || got == 0) break;
        ok = WriteWhole(out, buffer.get(), got);
    }
    ok = ok && FlushFileBuffers(out);
    CloseHandle(in);
    return CloseHandle(out) && ok;
}
#else
// write may take fewer bytes than asked: if 4096 of 10000 go out, the next turn offers the
// remaining 5904. A result of 0 counts as failure, so the loop cannot spin.
bool WriteWhole(int out, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(out, bytes, size);
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool Copy(const char* source, const char* dest) {
    const int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = open(dest, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        close(in);
        return false;
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    bool ok = WriteWhole(out, kOrigin, sizeof kOrigin - 1);
    while (ok) {
        const ssize_t got = read(in, buffer.get(), kPiece);
        // 0 ends the loop with ok still true, -1 ends it with ok false.
        ok = got >= 0;
        if (got <= 0) break;
        ok = WriteWhole(out, buffer.get(), static_cast<std::size_t>(got));
    }
    ok = ok && fsync(out) == 0;
    close(in);
    return close(out) == 0 && ok;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: copy_file SOURCE DEST\n");
        return 2;
    }
    if (!Copy(argv[1], argv[2])) {
        std::fprintf(stderr, "copy_file: cannot copy %s to %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
