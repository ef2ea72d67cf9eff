// The full path of a file name, for Windows.
#include "full_path_win32.h"

#include <windows.h>

std::string FullPathName(const std::string& path) {
    // Asked for its size first: a long name (\\?\ paths reach 32,767
    // characters) fits no fixed buffer. The name may change in between, so
    // the size is asked again when it has grown.
    std::string full(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return std::string();
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, '\0');
    }
}
