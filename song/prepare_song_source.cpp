// The rewrite of a song: the origin line in front and every line ended with
// CR LF, streamed from the old text to the new one through buffers of a
// fixed size, under the file's lock. The new text takes the song's place
// only once all of the old one was read and found to be text.
#include <memory>
#include <new>
#include <optional>

#include "exceptions.h"
#include "file_io.h"
#include "file_lock.h"
#include "new_text.h"
#include "song_build.h"
#include "song_text.h"

namespace {

// Running out of memory is the error of the step that ran out.
template <typename Error, typename Step>
auto WithMemory(const std::string& path, MessageKind kind, Step&& step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        throw Error(kind, path, std::make_error_code(std::errc::not_enough_memory));
    }
}

// Reads `file` to its end through `piece`, refusing what is no text.
void CheckAll(FileReader& file, std::string& piece, const std::string& path) {
    while (const std::size_t got = file.Read(piece.data(), piece.size())) CheckSongText({piece.data(), got}, path);
}

// When the song may not be replaced, what its read would have said comes
// first, as when the whole song was read before it was replaced.
void RaiseReadFailureFirst(const std::string& path, std::string& piece) {
    std::optional<FileReader> again;
    try {
        again.emplace(path);
    } catch (const EFOpenError&) {
        return;
    }
    CheckAll(*again, piece, path);
}

void Stream(ReplacementFile& file, std::string& piece, const std::string& path) {
    FileReader& old = file.OldContent();
    // What goes into the song itself cannot be taken back unwritten: the old
    // text is seen to be text before the first byte of the new one.
    if (file.WritesIntoFile()) {
        CheckAll(old, piece, path);
        old.Rewind();
    }
    NewText text(old, piece.size(), path, ReadAheadOnThread());
    WithMemory<EWriteError>(path, MessageKind::Write, [&] { file.Write(std::string(kOriginLine) + "\r\n"); });
    for (std::string_view bytes = text.Next(); !bytes.empty(); bytes = text.Next()) file.Write(bytes);
}

}  // namespace

SongRewrite::SongRewrite(const std::string& path, const LockWait& wait, std::size_t pieceSize)
    : lock_(std::make_unique<FileLock>(path, wait)) {
    // Another run on the same file waits until this one is kept or undone.
    if (lock_->GivenUp()) throw EAbort(std::string());
    std::string piece = WithMemory<EReadError>(path, MessageKind::Read, [&] {
        // The song is opened for reading first: a file that cannot be read
        // fails as such, whatever else is wrong with it.
        { const FileReader probe(path); }
        return std::string(pieceSize, '\0');
    });
    try {
        WithMemory<EWriteError>(path, MessageKind::Write, [&] { file_ = std::make_unique<ReplacementFile>(path); });
    } catch (const EFCreateError&) {
        RaiseReadFailureFirst(path, piece);
        throw;
    }
    Stream(*file_, piece, path);
    file_->Commit();
}

SongRewrite::~SongRewrite() { Keep(); }

void SongRewrite::Keep() noexcept {
    if (file_) file_->Keep();
}

bool SongRewrite::Undo() noexcept { return file_ && file_->Undo(); }

void PrepareSongSource(const std::string& path) { SongRewrite(path, LockWait{}, kSongPiece).Keep(); }

void PrepareSongSource(const std::string& path, std::size_t pieceSize) {
    SongRewrite(path, LockWait{}, pieceSize).Keep();
}

void PrepareSongSource(const std::string& path, const LockWait& wait, std::size_t pieceSize) {
    SongRewrite(path, wait, pieceSize).Keep();
}
