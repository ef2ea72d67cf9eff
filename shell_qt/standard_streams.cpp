// Closed standard streams held by /dev/null.
#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void KeepStandardStreams() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, since those below are open.
        const int opened = open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        if (opened >= 0 && opened != fd) close(opened);
        // Not closed on exec: the assembler finds its streams as ours are.
        if (opened == fd) fcntl(fd, F_SETFD, 0);
    }
}
