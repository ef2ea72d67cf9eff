// Locking a file for one run, for POSIX systems: flock on the file itself.
// A run that waited finds the file replaced by the run before it (renamed
// over), and locks the file the name now stands for.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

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

bool LockWaiting(int fd) {
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return true;
}

// The path still names the file that `fd` holds.
bool StillNamed(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(const std::string& path) {
    for (;;) {
        UniqueFd fd = OpenToLock(path);
        if (!fd.Valid() || !LockWaiting(fd.Get())) return;
        if (StillNamed(fd.Get(), path)) {
            held_ = std::make_unique<Held>(Held{std::move(fd)});
            return;
        }
    }
}

FileLock::~FileLock() = default;
