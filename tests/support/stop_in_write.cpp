// Linked into the build driver for the signal tests: the system calls that
// put a song's bytes on disk, with a stop in their middle. Defined in the
// program, they stand for the C library's for every call the song build
// makes. ZELQ_STOP_IN names where the driver stops itself (SIGSTOP) once
// half of the bytes are down: "beside" (the first write to a file other
// than the song: the new text written beside it, or the copy of its old
// text), "in-place" (the first write into the song itself). The song is
// the file named by the driver's argument, known by its inode.
#include "stop_in_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

struct StopPlan {
    bool active = false, inPlace = false, stopped = false;
    dev_t device = 0;
    ino_t song = 0;
};

StopPlan& Plan() {
    static StopPlan plan;
    return plan;
}

// Whether a write of `size` bytes to `fd` is the one to stop in.
bool StopsIn(int fd, std::size_t size) {
    StopPlan& plan = Plan();
    struct stat info {};
    if (!plan.active || plan.stopped || size < 2 || fd <= 2 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_dev != plan.device)
        return false;
    return (info.st_ino == plan.song) == plan.inPlace;
}

// Half of the bytes go down, then the driver stops; the caller writes the rest.
template <typename Call>
long HalfThenStop(std::size_t size, Call call) {
    const long done = call(size / 2);
    Plan().stopped = true;
    raise(SIGSTOP);
    return done;
}

}  // namespace

void PlanStopInWrite(const char* song) {
    const char* where = std::getenv("ZELQ_STOP_IN");
    struct stat info {};
    if (where == nullptr || stat(song, &info) != 0) return;
    StopPlan& plan = Plan();
    plan.active = true;
    plan.inPlace = std::strcmp(where, "in-place") == 0;
    plan.device = info.st_dev;
    plan.song = info.st_ino;
}

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    const auto call = [&](size_t count) { return syscall(SYS_write, fd, bytes, count); };
    return StopsIn(fd, size) ? HalfThenStop(size, call) : call(size);
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    const auto call = [&](size_t count) { return syscall(SYS_pwrite64, fd, bytes, count, offset); };
    return StopsIn(fd, size) ? HalfThenStop(size, call) : call(size);
}

extern "C" ssize_t copy_file_range(int from, off64_t* fromOffset, int to, off64_t* toOffset, size_t size,
                                   unsigned int flags) {
    // A copy asks for more than there is: half of what the file holds.
    struct stat source {};
    const bool stops = fstat(from, &source) == 0 && StopsIn(to, static_cast<std::size_t>(source.st_size));
    const auto call = [&](size_t count) {
        return syscall(SYS_copy_file_range, from, fromOffset, to, toOffset, count, flags);
    };
    return stops ? HalfThenStop(static_cast<std::size_t>(source.st_size), call) : call(size);
}
