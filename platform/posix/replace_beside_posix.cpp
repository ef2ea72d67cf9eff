// Replacing a song's content by a new file renamed over it, for POSIX
// systems. On Linux the new file has no name until it is complete
// (O_TMPFILE), so that nothing is left behind even by SIGKILL.
#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_io_common.h"
#include "file_paths.h"
#include "replacement_posix.h"
#include "signal_cleanup_posix.h"

namespace {

// Gives `copy` the owner, group, mode, ACL and every extended attribute of
// the song; false when one of them cannot be given. The owner comes first,
// since a change of owner clears the set-id bits of the mode.
bool GiveIdentity(const SongFile& song, const SiblingFile& copy) {
    const int fd = copy.fd.Get();
    const mode_t mode = song.info.st_mode & 07777;
    if (fchown(fd, song.info.st_uid, song.info.st_gid) != 0) return false;
    if (perm_copy_fd(song.target.c_str(), song.fd.Get(), copy.name.c_str(), fd, nullptr) != 0) return false;
    // The ACL holds the permission bits only; the set-id and sticky bits
    // come from the mode, whose group bits are the ACL's mask.
    if ((mode & 07000) != 0 && fchmod(fd, mode) != 0) return false;
    if (attr_copy_fd(song.target.c_str(), song.fd.Get(), copy.name.c_str(), fd, nullptr, nullptr) != 0) return false;
    struct stat given {};
    return fstat(fd, &given) == 0 && given.st_mode == song.info.st_mode;
}

class BesideWriter : public ReplacementFile::Writer {
public:
    explicit BesideWriter(const SongFile& song)
        : path_(song.path), target_(song.target), info_(song.info), old_(OpenToRead(song.target, song.path)) {}
    ~BesideWriter() override {
        if (!committed_) Discard();
        Keep();
    }

    // A file beside the song, nameless where the system allows it.
    bool Create() { return CreateUnnamedFile(target_, temp_, signals_, ".tmp"); }

    bool TakeIdentity(const SongFile& song) { return GiveIdentity(song, temp_); }

    void Write(std::string_view bytes) override {
        // It is the file beside the song that cannot take the bytes.
        if (const std::error_code reason = WriteAll(temp_.fd.Get(), bytes)) RaiseFolderWriteError(target_, reason);
        written_ += static_cast<off_t>(bytes.size());
        StartWriteBack();
    }

    void Commit() override {
        // A full disk may show only when the data reaches it.
        if (fsync(temp_.fd.Get()) != 0) RaiseFolderWriteError(target_, LastErrno());
        signals_.Hold();
        if (temp_.name.empty())
            if (const std::error_code reason = Link()) RaiseCreateError(path_, reason);
        // A run that comes for the song from here on finds the new file, and
        // waits for it as for the old one until this one is kept or undone.
        lock_ = UniqueFd(open(temp_.name.c_str(), O_RDONLY | O_CLOEXEC));
        if (lock_.Valid()) flock(lock_.Get(), LOCK_EX | LOCK_NB);
        if (!temp_.fd.Reset()) RaiseFolderWriteError(target_, LastErrno());
        PutInPlace();
        committed_ = true;
        // A signal now removes the former song, kept until the new one is.
        if (keep_.empty() || !signals_.RemoveOnSignal(keep_)) signals_.RemoveNothing();
        signals_.FileSizeAsBefore();
        signals_.Release();
        SyncFolderOf(target_);
    }

    void Keep() noexcept override {
        if (!committed_ || settled_) return;
        settled_ = true;
        signals_.Hold();
        if (!keep_.empty()) unlink(keep_.c_str());
        signals_.RemoveNothing();
        signals_.Release();
        lock_.Reset();
        SyncFolderOf(target_);
    }

    bool Undo() noexcept override {
        if (!committed_ || settled_ || keep_.empty()) return false;
        settled_ = true;
        signals_.Hold();
        // The former file itself comes back, with all that made it the user's.
        const bool back = rename(keep_.c_str(), target_.c_str()) == 0;
        if (!back) unlink(keep_.c_str());
        signals_.RemoveNothing();
        signals_.Release();
        lock_.Reset();
        SyncFolderOf(target_);
        return back;
    }

    FileReader& OldContent() override { return old_; }
    bool WritesIntoFile() const override { return false; }

private:
    // Puts the new file in the song's place, the former one kept under a
    // second name (keep_) to come back from where it can be; raises, the
    // song left as it is, when it is no longer the file that was read. (Not
    // by exchanging the two names in one step, renameat2's RENAME_EXCHANGE:
    // GNOME Files loses track of a folder's files after one.)
    void PutInPlace() {
        keep_ = LinkSibling(target_, target_);
        // What the second name holds is looked at: the file that was read,
        // as it was, or it stays.
        struct stat now {};
        const bool unchanged = keep_.empty() ? stat(target_.c_str(), &now) == 0 && Unchanged(info_, now)
                                             : lstat(keep_.c_str(), &now) == 0 && Unchanged(info_, now);
        if (unchanged && rename(temp_.name.c_str(), target_.c_str()) == 0) return;
        const std::error_code reason = LastErrno();
        if (!keep_.empty()) unlink(keep_.c_str());
        keep_.clear();
        if (!unchanged) RaiseChanged(path_);
        RaiseCreateError(path_, reason);
    }

    // Each full stretch written is sent on to the disk at once, while the
    // rest is being made, so that the sync at the end waits for little.
    // Only a hint: where the system has no such call, the sync does it all.
    void StartWriteBack() noexcept {
#ifdef SYNC_FILE_RANGE_WRITE
        constexpr off_t kStretch = 8 << 20;
        if (written_ - sent_ < kStretch) return;
        sync_file_range(temp_.fd.Get(), sent_, written_ - sent_, SYNC_FILE_RANGE_WRITE);
        sent_ = written_;
#endif
    }

    // Gives the nameless file a name no other file has, which a signal
    // removes; the system's reason when it cannot.
    std::error_code Link() {
        if (const std::error_code reason = NameSiblingFile(target_, temp_)) return reason;
        if (signals_.RemoveOnSignal(temp_.name)) return {};
        unlink(temp_.name.c_str());  // a signal could not remove it
        temp_.name.clear();
        return std::make_error_code(std::errc::filename_too_long);
    }

    void Discard() noexcept {
        signals_.Hold();
        temp_.fd.Reset();
        if (!temp_.name.empty()) unlink(temp_.name.c_str());
        signals_.RemoveNothing();
        signals_.Release();
    }

    std::string path_, target_;
    struct stat info_ {};  // of the song when it was opened
    FileReader old_;       // the song itself, untouched until the rename
    SiblingFile temp_;
    SignalCleanup signals_;
    off_t written_ = 0, sent_ = 0;  // bytes written, and sent on to the disk
    UniqueFd lock_;                 // on the new file, until it is kept or undone
    std::string keep_;              // the former song's name after the swap, until then
    bool committed_ = false, settled_ = false;
};

}  // namespace

std::unique_ptr<ReplacementFile::Writer> WriterBeside(const SongFile& song) {
    auto writer = std::make_unique<BesideWriter>(song);
    if (!writer->Create() || !writer->TakeIdentity(song)) return nullptr;
    return writer;
}
