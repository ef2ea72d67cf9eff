// The build of one song source file: rewrite it so that it begins with the
// origin line, then start the assembler on it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "file_lock.h"
#include "file_paths.h"
#include "process.h"

/// The assembler's origin directive: the song is assembled at 0xD500.
inline constexpr std::string_view kOriginLine = "org #d500";

/// Where a build shows the path of the file it works on.
class StatusText {
public:
    virtual ~StatusText() = default;
    virtual void SetStatusText(const std::string& text) = 0;
};

/// The assembler's command for one prepared song, built once by the core.
struct AssemblerCommand {
    std::string program;                 // the assembler's path
    std::vector<CommandItem> arguments;  // AssemblerArguments(source)
    std::string source;                  // the song's path, as the build was given it
};

/// How a build starts the assembler on the source it has prepared.
class AssemblerStart {
public:
    virtual ~AssemblerStart() = default;
    /// Starts `command` as it stands and returns without waiting for it:
    /// whether it was started, and if not the system's reason.
    virtual StartResult Start(const AssemblerCommand& command) = 0;
};

/// The start that keeps nothing of the assembler (StartProgram).
AssemblerStart& DetachedStart();

/// The whole build of the file at `path`: shows the path, prepares the
/// source (waiting for another run on it as `wait` says), starts the
/// assembler at `assemblerPath` through `start`. Raises the error of the
/// first step that fails; returns once the assembler has been started.
void CompileFile(const std::string& path, const std::string& assemblerPath, StatusText& status,
                 AssemblerStart& start = DetachedStart(), const LockWait& wait = {});

/// The size of the pieces a song is read in: large enough that a call costs
/// little beside the bytes it moves, small enough to stay in the cache.
inline constexpr std::size_t kSongPiece = 256 << 10;

/// Rewrites the file at `path` with the origin line as its first line and
/// CR LF after every line, reading it `pieceSize` bytes at a time (by
/// default kSongPiece). Raises EFOpenError, EReadError, EFCreateError or
/// EWriteError; on failure the file keeps its content.
void PrepareSongSource(const std::string& path);
void PrepareSongSource(const std::string& path, std::size_t pieceSize);
/// The same, waiting for another run on the same file as `wait` says;
/// raises EAbort, the file untouched, when the wait is given up.
void PrepareSongSource(const std::string& path, const LockWait& wait, std::size_t pieceSize = kSongPiece);

/// A song rewritten as PrepareSongSource rewrites it, which can still be
/// taken back until it is kept: the former text is at hand, and the song
/// locked against other runs, until Keep(), Undo() or the end of the object.
class SongRewrite {
public:
    /// Rewrites the song at `path`, raising as PrepareSongSource does.
    explicit SongRewrite(const std::string& path, const LockWait& wait = {}, std::size_t pieceSize = kSongPiece);
    /// Keeps the new text.
    ~SongRewrite();
    SongRewrite(const SongRewrite&) = delete;
    SongRewrite& operator=(const SongRewrite&) = delete;

    void Keep() noexcept;
    /// Puts the former text back, as the same file: a build that failed
    /// after the rewrite is no change. False where the program keeps the
    /// rewrite (the Windows program's files stay rewritten).
    bool Undo() noexcept;

private:
    std::unique_ptr<FileLock> lock_;
    std::unique_ptr<ReplacementFile> file_;
};

/// The assembler's arguments for the prepared source at `path`: the source,
/// `-o`, and the path without its extension as the output base. A relative
/// name that begins with '-' is given from the current folder ("./-o.asm"
/// in `syntax`), so that the assembler cannot take it for an option.
std::vector<CommandItem> AssemblerArguments(const std::string& path, const PathSyntax& syntax);
std::vector<CommandItem> AssemblerArguments(const std::string& path);

/// The assembler at `assemblerPath` with AssemblerArguments(path).
AssemblerCommand AssemblerCommandFor(const std::string& assemblerPath, const std::string& path);

/// Starts the assembler on the prepared source at `path`, with `-o` and the
/// path without its extension as the output base, through `start`, and does
/// not wait. Raises EExecError when the assembler cannot be started: the one
/// place a failed start becomes an error.
void LaunchAssembler(const std::string& assemblerPath, const std::string& path,
                     AssemblerStart& start = DetachedStart());
