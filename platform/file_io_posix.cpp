// Whole-file reading and safe replacement of a file's content, for Linux
// and other POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

#include "file_io.h"
#include "file_io_common.h"
#include "file_paths.h"

namespace {

constexpr unsigned kTempAttempts = 100;

std::uint64_t MeasureSize(int fd) {
    const off_t end = lseek(fd, 0, SEEK_END);
    if (end < 0 || lseek(fd, 0, SEEK_SET) != 0) RaiseReadError();
    return static_cast<std::uint64_t>(end);
}

// Reads `size` bytes in pieces appended to `buffer`, whose room was made.
void ReadExactly(int fd, std::string& buffer, std::size_t size) {
    std::string piece(std::min(size, kReadPiece), '\0');
    while (buffer.size() < size) {
        const ssize_t got = read(fd, piece.data(), std::min(piece.size(), size - buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) RaiseReadError();
        buffer.append(piece.data(), static_cast<std::size_t>(got));
    }
}

// A link is replaced at what it points to, so that the link stays a link.
std::string ResolveLink(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// After the swap, so that nothing it meets undoes the file's success.
void SyncFolderOf(const std::string& path) noexcept {
    try {
        const std::string folder = ExtractFilePath(path);
        UniqueFd dir(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Valid()) fsync(dir.Get());
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    // Non-blocking, so that a pipe's open does not wait for a writer.
    UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.Valid() || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) RaiseOpenError(path);
    const std::uint64_t size = MeasureSize(file.Get());
    std::string buffer = AllocateBuffer(size);
    ReadExactly(file.Get(), buffer, static_cast<std::size_t>(size));
    return buffer;
}

ReplacementFile::ReplacementFile(const std::string& path) : path_(path), target_(ResolveLink(path)) {
    struct stat info {};
    // Fails as re-creating the file in place would: not the user's to write.
    UniqueFd probe(open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!probe.Valid() || fstat(probe.Get(), &info) != 0 || !S_ISREG(info.st_mode)) RaiseCreateError(path);
    for (unsigned attempt = 0; attempt < kTempAttempts; ++attempt) {
        temp_ = SiblingTempName(target_, static_cast<unsigned long>(getpid()), attempt);
        temp_fd_ = UniqueFd(open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (temp_fd_.Valid()) break;
        if (errno != EEXIST) RaiseCreateError(path);
    }
    if (!temp_fd_.Valid()) RaiseCreateError(path);
    // The new file takes the old one's owner and mode; only root may give
    // it another owner, so that failure is no reason to stop.
    [[maybe_unused]] const int owned = fchown(temp_fd_.Get(), info.st_uid, info.st_gid);
    if (fchmod(temp_fd_.Get(), info.st_mode & 07777) != 0) {
        Discard();
        RaiseCreateError(path);
    }
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

void ReplacementFile::Discard() noexcept {
    if (!temp_fd_.Valid()) return;
    temp_fd_.Reset();
    unlink(temp_.c_str());
}

void ReplacementFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(temp_fd_.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) RaiseWriteError();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ReplacementFile::Commit() {
    // A full disk may show only when the data reaches it.
    const bool synced = fsync(temp_fd_.Get()) == 0;
    const bool closed = temp_fd_.Reset();
    if (!synced || !closed) {
        unlink(temp_.c_str());
        RaiseWriteError();
    }
    if (rename(temp_.c_str(), target_.c_str()) != 0) {
        unlink(temp_.c_str());
        RaiseCreateError(path_);
    }
    committed_ = true;
    SyncFolderOf(target_);
}
