// Reading a file in pieces and replacing a file's content safely. One header,
// a back end per platform (file_io_win32.cpp, file_io_posix.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// The content of a regular file, read from its start in pieces: what it
/// held when it was opened, however large.
class FileReader {
public:
    /// Raises EFOpenError when the file at `path` cannot be opened for
    /// reading or is no regular file (a folder, a device, a pipe).
    explicit FileReader(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    /// Fills `into` with the next bytes, at most `room` of them: how many,
    /// 0 once the file is read. Raises EReadError, also when the file ends
    /// before the size it had when opened.
    std::size_t Read(char* into, std::size_t room);
    /// Back to the start. Raises EReadError.
    void Rewind();

    /// The back end's open file.
    struct Source;
    explicit FileReader(std::unique_ptr<Source> source);

private:
    std::unique_ptr<Source> source_;
};

/// Whether a file may be read ahead on a thread of its own while what was
/// read before is written: not in the Windows program, which runs one.
bool ReadAheadOnThread();

/// New content for an existing file, put in its place only by Commit():
/// until then, and whenever writing fails, the file keeps its former
/// content, and the file stays the same file (owner, group, rights,
/// attributes, links). A replacement not committed leaves nothing behind;
/// one committed can be taken back (Undo) until it is kept (Keep, or the
/// end of the object).
class ReplacementFile {
public:
    /// Raises EFCreateError when the file may not be replaced.
    explicit ReplacementFile(const std::string& path);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    /// Raises EWriteError.
    void Write(std::string_view bytes);
    /// Raises EWriteError when the new content cannot be made durable,
    /// EFCreateError when it cannot be put in the file's place: also when
    /// the file changed since this object was made (MessageKind::SongChanged),
    /// and is then left as it is.
    void Commit();
    /// Lets go of the former content, after Commit().
    void Keep() noexcept;
    /// Puts the former content back after Commit(), as the same file; false
    /// where that cannot be done (the Windows program, whose file stays
    /// replaced, as it always has).
    bool Undo() noexcept;

    /// The file's former content, to read the new one from: the file
    /// itself, or where it is kept while the new content goes into it.
    FileReader& OldContent();
    /// Whether the new content is written into the file itself, so that
    /// what is written cannot be taken back without writing again.
    bool WritesIntoFile() const;

    /// The back end's way of writing.
    class Writer;

private:
    std::unique_ptr<Writer> writer_;
};

/// The name of a new file in the folder of `path`, unique for the process
/// and `attempt`, ending with `suffix`.
std::string SiblingTempName(const std::string& path, unsigned long processId, unsigned attempt,
                            const char* suffix = ".tmp");

/// What one try of a sibling name came to.
enum class NameTry { Made, Taken, Failed };

/// Tries the sibling names of `path` for process `processId` in turn, each
/// with `make` (a NameTry from the name), until one is made, or a try fails
/// for another reason than the name being taken. The name made; empty when
/// none was (the system's error of the last try is kept). The names end
/// with `suffix`.
template <typename Make>
std::string MakeSiblingName(const std::string& path, unsigned long processId, Make make, const char* suffix = ".tmp") {
    // Names taken by another run of this process id, left by a crash.
    constexpr unsigned kAttempts = 100;
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = SiblingTempName(path, processId, attempt, suffix);
        const NameTry tried = make(name);
        if (tried == NameTry::Made) return name;
        if (tried == NameTry::Failed) break;
    }
    return std::string();
}
