// The two ways the POSIX back end replaces a song's content, and what they
// share. Internal to file_io_posix.cpp and replace_*_posix.cpp.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "file_io.h"
#include "signal_cleanup_posix.h"
#include "unique_fd_posix.h"

/// How the new content reaches the file.
class ReplacementFile::Writer {
public:
    virtual ~Writer() = default;
    virtual void Write(std::string_view bytes) = 0;
    virtual void Commit() = 0;
    virtual void Keep() noexcept = 0;
    virtual bool Undo() noexcept = 0;
    virtual FileReader& OldContent() = 0;
    virtual bool WritesIntoFile() const = 0;
};

/// The file to be replaced: the path as given (for messages), the file it
/// names (a link's target), open for writing, and its status.
struct SongFile {
    std::string path;
    std::string target;
    UniqueFd fd;
    struct stat info {};
};

/// A new file beside `target`, made by this process.
struct SiblingFile {
    UniqueFd fd;
    std::string name;
};

/// Makes a file no other process made, beside `target`, with mode 0600,
/// named with `suffix`, which a signal from then on removes (`signals`).
/// False (errno set) when there is none to be had, or none a signal could
/// remove.
bool CreateSiblingFile(const std::string& target, SiblingFile& made, SignalCleanup& signals,
                       const char* suffix = ".tmp");

/// Makes a new file in the folder of `target` with no name, where the
/// system makes such files (O_TMPFILE): nothing is left of it unless it is
/// named. Elsewhere as CreateSiblingFile() with `fallbackSuffix`.
bool CreateUnnamedFile(const std::string& target, SiblingFile& made, SignalCleanup& signals,
                       const char* fallbackSuffix);

/// Links the file `from` names (a /proc name for a nameless one) under a
/// name beside `target` that no other file has; that name, empty (errno
/// set) when none could be made.
std::string LinkSibling(const std::string& target, const std::string& from);

/// Gives `made` a name beside `target` that no other file has: a nameless
/// file its first, a named one its second in place of the first. The
/// system's reason when it cannot.
std::error_code NameSiblingFile(const std::string& target, SiblingFile& made);

/// Whether the file `info` describes is as it was when `then` was taken:
/// the same file, of the same size and time of change.
bool Unchanged(const struct stat& then, const struct stat& info);

/// Raises the error of a song that changed while it was being built.
[[noreturn]] void RaiseChanged(const std::string& path);

/// The folder of `path`; "." for a bare name.
std::string FolderOf(const std::string& path);

/// Each names the folder of `target`, where the file beside the song that
/// could not be made or written lies, as the error's subject ("./" for a
/// bare name), with `reason`.
[[noreturn]] void RaiseFolderCreateError(const std::string& target, std::error_code reason);
[[noreturn]] void RaiseFolderWriteError(const std::string& target, std::error_code reason);

/// An open file read from the start.
struct FileReader::Source {
    UniqueFd owned;  // none when the file is another's to close
    int fd = -1;
    std::string path;  // for messages
    std::uint64_t size = 0, offset = 0;
};

/// The file at `file` open for reading, named `path` in messages. Raises
/// EFOpenError when it cannot be opened or is no regular file.
std::unique_ptr<FileReader::Source> OpenToRead(const std::string& file, const std::string& path);

/// A reader of the first `size` bytes of `fd`, which stays open as long as
/// the reader is used, named `path` in messages.
std::unique_ptr<FileReader> ReaderOf(int fd, const std::string& path, std::uint64_t size);

/// Writes all of `bytes` at `offset`, or at the file offset when negative;
/// the system's reason when it cannot.
std::error_code WriteAll(int fd, std::string_view bytes, long long offset = -1);

/// Syncs the folder of `path`, so that a name made or removed there lasts.
void SyncFolderOf(const std::string& path) noexcept;

/// A new file written beside the song and renamed over it, when it can be
/// given everything that makes the song the user's file; else null.
std::unique_ptr<ReplacementFile::Writer> WriterBeside(const SongFile& song);

/// The new content written into the song itself, its old content kept in a
/// synced copy beside it until the new one is synced. Raises EFCreateError
/// when that copy cannot be made.
std::unique_ptr<ReplacementFile::Writer> WriterInPlace(SongFile song);
