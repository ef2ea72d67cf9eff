// Benchmark program: the least I/O a song rewrite can do. Reads SOURCE whole
// into memory, writes it to DEST in 1 MiB pieces and flushes DEST to disk.
#include <cstdio>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t kPiece = 1 << 20;

#ifdef _WIN32
bool Copy(const char* source, const char* dest) {
    HANDLE in =
        CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER length{};
    DWORD got = 0;
    bool ok = GetFileSizeEx(in, &length) != 0;
    const std::size_t size = ok ? static_cast<std::size_t>(length.QuadPart) : 0;
    // Left unfilled, so that the file is read straight into it: no extra pass.
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    ok = ok && (size == 0 || (ReadFile(in, buffer.get(), static_cast<DWORD>(size), &got, nullptr) && got == size));
    CloseHandle(in);
    if (!ok) return false;
    HANDLE out = CreateFileA(dest, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    for (std::size_t at = 0; ok && at < size; at += kPiece) {
        const DWORD wanted = static_cast<DWORD>(size - at < kPiece ? size - at : kPiece);
        DWORD written = 0;
        ok = WriteFile(out, buffer.get() + at, wanted, &written, nullptr) && written == wanted;
    }
    ok = ok && FlushFileBuffers(out);
    return CloseHandle(out) && ok;
}
#else
bool Copy(const char* source, const char* dest) {
    const int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat info {};
    bool ok = fstat(in, &info) == 0;
    const std::size_t size = ok ? static_cast<std::size_t>(info.st_size) : 0;
    // Left unfilled, so that the file is read straight into it: no extra pass.
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    for (std::size_t at = 0; ok && at < size;) {
        const ssize_t got = read(in, buffer.get() + at, size - at);
        ok = got > 0;
        if (ok) at += static_cast<std::size_t>(got);
    }
    close(in);
    if (!ok) return false;
    const int out = open(dest, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return false;
    for (std::size_t at = 0; ok && at < size;) {
        const std::size_t wanted = size - at < kPiece ? size - at : kPiece;
        const ssize_t written = write(out, buffer.get() + at, wanted);
        ok = written > 0;
        if (ok) at += static_cast<std::size_t>(written);
    }
    ok = ok && fsync(out) == 0;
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
