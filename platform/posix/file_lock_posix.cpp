// Locking a file for one run, for POSIX systems: flock on the file itself.
// A run that waited finds the file replaced by the run before it (renamed
// over), and locks the file the name now stands for.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_lock.h"
#include "unique_fd_posix.h"

struct FileLock::Held {
    UniqueFd fd;
};

namespace {

// Opened without waiting for a pipe's writer; only regular files are locked.
UniqueFd OpenToLock(const std::string& path) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.Valid() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return UniqueFd();
    return fd;
}

enum class Locked { Yes, No, GivenUp };

// Locks `fd`, waiting for another holder as `wait` says.
Locked LockWaiting(int fd, const LockWait& wait, bool& told) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Locked::No;
        if (!told && wait.waiting) wait.waiting();
        told = true;
        if (!wait.givenUp) {
            while (flock(fd, LOCK_EX) != 0)
                if (errno != EINTR) return Locked::No;
            return Locked::Yes;
        }
        if (wait.givenUp()) return Locked::GivenUp;
        usleep(FileLock::kAskEvery * 1000);
    }
    return Locked::Yes;
}

// The path still names the file that `fd` holds.
bool StillNamed(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(const std::string& path, const LockWait& wait) {
    bool told = false;
    for (;;) {
        UniqueFd fd = OpenToLock(path);
        if (!fd.Valid()) return;
        const Locked locked = LockWaiting(fd.Get(), wait, told);
        givenUp_ = locked == Locked::GivenUp;
        if (locked != Locked::Yes) return;
        if (StillNamed(fd.Get(), path)) {
            held_ = std::make_unique<Held>(Held{std::move(fd)});
            return;
        }
    }
}

FileLock::~FileLock() = default;
