// Owning wrapper of a file descriptor, for POSIX systems.
#pragma once

#include <unistd.h>

#include "unique_resource.h"

struct FdTraits {
    using Value = int;
    static int None() { return -1; }
    static bool Valid(int fd) { return fd >= 0; }
    static bool Close(int fd) { return close(fd) == 0; }
};

using UniqueFd = UniqueResource<FdTraits>;
