// Whether a file is a program this user may start, for POSIX systems.
#include <sys/stat.h>
#include <unistd.h>

#include "program_file.h"

bool IsProgramFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}
