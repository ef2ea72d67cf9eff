// What a path names, for Windows: a file, a program that can be started.
#include <windows.h>

#include "program_file.h"

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Any file may be started: Windows decides by its content.
bool IsProgramFile(const std::string& path) { return IsRegularFile(path); }
