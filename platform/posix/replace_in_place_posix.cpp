// Replacing a song's content in the song itself, for POSIX systems: the
// way that keeps every link and whatever a new file could not be given.
// The old content stays in a synced copy beside the song until the new one
// is synced, and goes back into the song when writing fails.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "file_io_common.h"
#include "replacement_posix.h"
#include "signal_cleanup_posix.h"

namespace {

// Copies the whole of `from` to `to` from the start; the size copied, or
// -1 with errno set. The kernel copies where it can, without passing the
// bytes through here.
off_t CopyContent(int from, int to) {
    off_t in = 0, out = 0;
    for (;;) {
        const ssize_t copied = copy_file_range(from, &in, to, &out, 1 << 30, 0);
        if (copied == 0) return in;
        if (copied > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return -1;
        break;
    }
    std::string piece(kReadPiece, '\0');
    for (;;) {
        const ssize_t got = pread(from, piece.data(), piece.size(), in);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) return in;
        if (const std::error_code failed =
                WriteAll(to, std::string_view(piece.data(), static_cast<std::size_t>(got)), out)) {
            errno = failed.value();
            return -1;
        }
        in += got;
        out += got;
    }
}

class InPlaceWriter : public ReplacementFile::Writer {
public:
    explicit InPlaceWriter(SongFile song) : song_(std::move(song)) {}
    ~InPlaceWriter() override {
        if (!done_) PutBack();
        Keep();
    }

    // The copy of the old content, synced, and named only once it is whole
    // and on disk: a copy anyone finds beside the song holds all of the old
    // text. The system's reason when it cannot be made, and then nothing is
    // left beside the song.
    std::error_code MakeBackup() {
        UniqueFd source(open(song_.target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (!source.Valid()) return LastErrno();
        // From here on, what fails is the file beside the song.
        besideFailed_ = true;
        // Without nameless files, it is written under a name of its own.
        if (!CreateUnnamedFile(song_.target, backup_, signals_, ".part")) return LastErrno();
        size_ = CopyContent(source.Get(), backup_.fd.Get());
        if (size_ < 0 || fsync(backup_.fd.Get()) != 0) return Dropped(LastErrno());
        // From its name on, removing the copy could lose the text: signals
        // wait until the song is whole again.
        signals_.Hold();
        if (const std::error_code reason = NameSiblingFile(song_.target, backup_)) return Dropped(reason);
        SyncFolderOf(song_.target);
        old_ = ReaderOf(backup_.fd.Get(), song_.path, static_cast<std::uint64_t>(size_));
        besideFailed_ = false;
        return {};
    }

    void Write(std::string_view bytes) override {
        // Someone else's change since the copy would be lost, or a file put
        // in the song's place would not get the new text: nothing is written.
        if (!touched_) {
            struct stat now {
            }, named{};
            if (fstat(song_.fd.Get(), &now) != 0 || !Unchanged(song_.info, now) ||
                stat(song_.target.c_str(), &named) != 0 || !Unchanged(song_.info, named))
                RaiseChanged(song_.path);
        }
        touched_ = true;
        if (const std::error_code reason = WriteAll(song_.fd.Get(), bytes, written_)) Fail(reason);
        written_ += static_cast<long long>(bytes.size());
    }

    void Commit() override {
        touched_ = true;
        if (ftruncate(song_.fd.Get(), static_cast<off_t>(written_)) != 0 || fsync(song_.fd.Get()) != 0)
            Fail(LastErrno());
        done_ = committed_ = true;
        // The song is whole: a signal now removes the copy, kept until the
        // new text is kept.
        if (backup_.name.empty() || !signals_.RemoveOnSignal(backup_.name)) signals_.RemoveNothing();
        signals_.FileSizeAsBefore();
        signals_.Release();
    }

    void Keep() noexcept override {
        if (!committed_ || settled_) return;
        settled_ = true;
        RemoveBackup();
    }

    bool Undo() noexcept override {
        if (!committed_ || settled_) return false;
        settled_ = true;
        signals_.Hold();
        signals_.IgnoreFileSize();
        const bool back = CopyContent(backup_.fd.Get(), song_.fd.Get()) == size_ &&
                          ftruncate(song_.fd.Get(), size_) == 0 && fsync(song_.fd.Get()) == 0;
        signals_.FileSizeAsBefore();
        if (back) {
            RemoveBackup();
            return true;
        }
        // The copy stays: it holds the only old text.
        signals_.RemoveNothing();
        signals_.Release();
        return false;
    }

    const std::string& Target() const { return song_.target; }

    // Whether what MakeBackup() could not do was the file beside the song.
    bool BesideFailed() const { return besideFailed_; }

    // The copy: the song itself is written over as it is read.
    FileReader& OldContent() override { return *old_; }
    bool WritesIntoFile() const override { return true; }

private:
    // The copy that could not be made is removed; `reason` is why.
    std::error_code Dropped(std::error_code reason) {
        RemoveBackup();
        return reason;
    }

    // `reason` is taken before the putting back, whose calls set errno anew.
    [[noreturn]] void Fail(std::error_code reason) {
        PutBack();
        RaiseWriteError(song_.path, reason);
    }

    // Puts the old content back where the song was written to; the copy
    // stays when that fails, since it then holds the only old text.
    void PutBack() noexcept {
        done_ = true;
        if (!touched_ || (CopyContent(backup_.fd.Get(), song_.fd.Get()) == size_ &&
                          ftruncate(song_.fd.Get(), size_) == 0 && fsync(song_.fd.Get()) == 0)) {
            RemoveBackup();
            return;
        }
        signals_.RemoveNothing();
        signals_.Release();
    }

    void RemoveBackup() noexcept {
        signals_.Hold();
        backup_.fd.Reset();
        if (!backup_.name.empty()) unlink(backup_.name.c_str());
        backup_.name.clear();
        signals_.RemoveNothing();
        signals_.Release();
        SyncFolderOf(song_.target);
    }

    SongFile song_;
    SiblingFile backup_;
    std::unique_ptr<FileReader> old_;  // reads backup_
    SignalCleanup signals_;
    off_t size_ = 0;  // of the old content
    long long written_ = 0;
    bool touched_ = false;
    bool done_ = false;       // written through, or put back
    bool committed_ = false;  // the new text whole in the song
    bool settled_ = false;    // kept or undone
    bool besideFailed_ = false;
};

}  // namespace

std::unique_ptr<ReplacementFile::Writer> WriterInPlace(SongFile song) {
    const std::string path = song.path;
    auto writer = std::make_unique<InPlaceWriter>(std::move(song));
    if (const std::error_code reason = writer->MakeBackup()) {
        const bool beside = writer->BesideFailed();
        const std::string target = writer->Target();
        writer.reset();
        // The song could be written; its folder had no room for the copy.
        if (beside) RaiseFolderCreateError(target, reason);
        RaiseCreateError(path, reason);
    }
    return writer;
}
