// The full path of a file name, for Windows.
#include "full_path_win32.h"

#include <windows.h>

#include "fetched_text.h"

std::string FullPathName(const std::string& path) {
    // A long name (\\?\ paths reach 32,767 characters) fits no fixed
    // buffer: one too small is told the size it needs.
    return FetchedText(
        [&path](char* buffer, std::size_t size) {
            return static_cast<long long>(GetFullPathNameA(path.c_str(), static_cast<DWORD>(size), buffer, nullptr));
        },
        MAX_PATH, true);
}
