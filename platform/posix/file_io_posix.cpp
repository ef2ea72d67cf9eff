// Whole-file reading and safe replacement of a file's content, for Linux
// and other POSIX systems. A replacement is written beside the file and
// renamed over it when the new file can be given all that made the old one
// the user's; otherwise it is written into the file itself
// (replace_beside_posix.cpp, replace_in_place_posix.cpp).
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
#include "replacement_posix.h"

namespace {

std::uint64_t MeasureSize(int fd, const std::string& path) {
    const off_t end = lseek(fd, 0, SEEK_END);
    if (end < 0 || lseek(fd, 0, SEEK_SET) != 0) RaiseReadError(path, LastErrno());
    return static_cast<std::uint64_t>(end);
}

// Reads `size` bytes in pieces appended to `buffer`, whose room was made.
void ReadExactly(int fd, std::string& buffer, std::size_t size, const std::string& path) {
    std::string piece(std::min(size, kReadPiece), '\0');
    while (buffer.size() < size) {
        const ssize_t got = read(fd, piece.data(), std::min(piece.size(), size - buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) RaiseReadError(path, LastErrno());
        if (got == 0) RaiseReadError(path, MakeErrorCode(FileCondition::ShrankWhileRead));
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

// Why `fd` (opened for `path`, or not) cannot be read or written as a song:
// the system's reason, or the file's kind; empty for a regular file.
std::error_code NoSongFile(const UniqueFd& fd, struct stat& info) {
    if (!fd.Valid() || fstat(fd.Get(), &info) != 0) return LastErrno();
    if (S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(info.st_mode)) return MakeErrorCode(FileCondition::NotRegularFile);
    return {};
}

}  // namespace

bool CreateSiblingFile(const std::string& target, SiblingFile& made, SignalCleanup& signals) {
    // No signal between the file's making and its being known to the handler.
    signals.Hold();
    made.name = MakeSiblingName(target, static_cast<unsigned long>(getpid()), [&made](const std::string& name) {
        made.fd = UniqueFd(open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (made.fd.Valid()) return NameTry::Made;
        return errno == EEXIST ? NameTry::Taken : NameTry::Failed;
    });
    if (!made.name.empty() && !signals.RemoveOnSignal(made.name)) {
        unlink(made.name.c_str());
        made = SiblingFile{};
        errno = ENAMETOOLONG;
    }
    signals.Release();
    return !made.name.empty();
}

std::error_code WriteAll(int fd, std::string_view bytes, long long offset) {
    while (!bytes.empty()) {
        const ssize_t written = offset < 0 ? write(fd, bytes.data(), bytes.size())
                                           : pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return LastErrno();
        // Nothing taken and no error: the device has no room left.
        if (written == 0) return std::make_error_code(std::errc::no_space_on_device);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        if (offset >= 0) offset += written;
    }
    return {};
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

std::string ReadWholeFile(const std::string& path) {
    // Non-blocking, so that a pipe's open does not wait for a writer.
    UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (const std::error_code reason = NoSongFile(file, info)) RaiseOpenError(path, reason);
    const std::uint64_t size = MeasureSize(file.Get(), path);
    std::string buffer = AllocateBuffer(size, path);
    ReadExactly(file.Get(), buffer, static_cast<std::size_t>(size), path);
    return buffer;
}

ReplacementFile::ReplacementFile(const std::string& path) {
    SongFile song;
    song.path = path;
    song.target = ResolveLink(path);
    // Fails as re-creating the file in place would: not the user's to write.
    song.fd = UniqueFd(open(song.target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (const std::error_code reason = NoSongFile(song.fd, song.info)) RaiseCreateError(path, reason);
    // A file with other links, or one a new file could not fully stand in
    // for, is written in place.
    if (song.info.st_nlink == 1) writer_ = WriterBeside(song);
    if (writer_ == nullptr) writer_ = WriterInPlace(std::move(song));
}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::Write(std::string_view bytes) { writer_->Write(bytes); }

void ReplacementFile::Commit() { writer_->Commit(); }
