// What a path names, for POSIX systems: a regular file, a program this
// user may start.
#include <sys/stat.h>
#include <unistd.h>

#include "program_file.h"

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsProgramFile(const std::string& path) { return IsRegularFile(path) && access(path.c_str(), X_OK) == 0; }
