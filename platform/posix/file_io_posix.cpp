// Reading a file in pieces and safe replacement of a file's content, for Linux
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

#include "exceptions.h"
#include "file_io.h"
#include "file_io_common.h"
#include "file_paths.h"
#include "replacement_posix.h"

namespace {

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

bool CreateSiblingFile(const std::string& target, SiblingFile& made, SignalCleanup& signals, const char* suffix) {
    // No signal between the file's making and its being known to the handler.
    signals.Hold();
    made.name = MakeSiblingName(
        target, static_cast<unsigned long>(getpid()),
        [&made](const std::string& name) {
            made.fd = UniqueFd(open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (made.fd.Valid()) return NameTry::Made;
            return errno == EEXIST ? NameTry::Taken : NameTry::Failed;
        },
        suffix);
    if (!made.name.empty() && !signals.RemoveOnSignal(made.name)) {
        unlink(made.name.c_str());
        made = SiblingFile{};
        errno = ENAMETOOLONG;
    }
    signals.Release();
    return !made.name.empty();
}

bool Unchanged(const struct stat& then, const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_dev == then.st_dev && info.st_ino == then.st_ino &&
           info.st_size == then.st_size && info.st_mtim.tv_sec == then.st_mtim.tv_sec &&
           info.st_mtim.tv_nsec == then.st_mtim.tv_nsec;
}

void RaiseChanged(const std::string& path) { throw EFCreateError(MessageKind::SongChanged, path); }

namespace {

std::string FolderNamed(const std::string& target) {
    const std::string folder = ExtractFilePath(target);
    return folder.empty() ? "./" : folder;
}

}  // namespace

void RaiseFolderCreateError(const std::string& target, std::error_code reason) {
    throw EFCreateError(MessageKind::FolderCreate, FolderNamed(target), reason);
}

void RaiseFolderWriteError(const std::string& target, std::error_code reason) {
    throw EWriteError(MessageKind::FolderWrite, FolderNamed(target), reason);
}

std::string FolderOf(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    return folder.empty() ? "." : folder;
}

std::string ProcNameOf(const UniqueFd& fd) { return "/proc/self/fd/" + std::to_string(fd.Get()); }

bool CreateUnnamedFile(const std::string& target, SiblingFile& made, SignalCleanup& signals,
                       const char* fallbackSuffix) {
#ifdef O_TMPFILE
    made.fd = UniqueFd(open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    // Its name comes through /proc; without it there is none to be had.
    if (made.fd.Valid() && access(ProcNameOf(made.fd).c_str(), F_OK) == 0) return true;
    made.fd.Reset();
#endif
    return CreateSiblingFile(target, made, signals, fallbackSuffix);
}

std::string LinkSibling(const std::string& target, const std::string& from) {
    return MakeSiblingName(target, static_cast<unsigned long>(getpid()), [&from](const std::string& candidate) {
        if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) return NameTry::Made;
        return errno == EEXIST ? NameTry::Taken : NameTry::Failed;
    });
}

std::error_code NameSiblingFile(const std::string& target, SiblingFile& made) {
    std::string name = LinkSibling(target, made.name.empty() ? ProcNameOf(made.fd) : made.name);
    if (name.empty()) return LastErrno();
    // The name it had while it was being written goes.
    if (!made.name.empty()) unlink(made.name.c_str());
    made.name = std::move(name);
    return {};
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

bool ReadAheadOnThread() { return true; }

FileReader::FileReader(std::unique_ptr<Source> source) : source_(std::move(source)) {
    // The kernel reads ahead further for a file read from start to end.
    posix_fadvise(source_->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

FileReader::FileReader(const std::string& path) : FileReader(OpenToRead(path, path)) {}

FileReader::~FileReader() = default;

std::size_t FileReader::Read(char* into, std::size_t room) {
    Source& source = *source_;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(room, source.size - source.offset));
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t part = pread(source.fd, into + got, wanted - got, static_cast<off_t>(source.offset + got));
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) RaiseReadError(source.path, LastErrno());
        if (part == 0) RaiseReadError(source.path, MakeErrorCode(FileCondition::ShrankWhileRead));
        got += static_cast<std::size_t>(part);
    }
    source.offset += got;
    return got;
}

void FileReader::Rewind() { source_->offset = 0; }

std::unique_ptr<FileReader::Source> OpenToRead(const std::string& file, const std::string& path) {
    // Non-blocking, so that a pipe's open does not wait for a writer.
    auto source = std::make_unique<FileReader::Source>();
    source->owned = UniqueFd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (const std::error_code reason = NoSongFile(source->owned, info)) RaiseOpenError(path, reason);
    source->fd = source->owned.Get();
    source->path = path;
    source->size = static_cast<std::uint64_t>(info.st_size);
    return source;
}

std::unique_ptr<FileReader> ReaderOf(int fd, const std::string& path, std::uint64_t size) {
    auto source = std::make_unique<FileReader::Source>();
    source->fd = fd;
    source->path = path;
    source->size = size;
    return std::make_unique<FileReader>(std::move(source));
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

void ReplacementFile::Keep() noexcept { writer_->Keep(); }

bool ReplacementFile::Undo() noexcept { return writer_->Undo(); }

FileReader& ReplacementFile::OldContent() { return writer_->OldContent(); }

bool ReplacementFile::WritesIntoFile() const { return writer_->WritesIntoFile(); }
