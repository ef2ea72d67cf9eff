// The running program's file name, for Windows.
#include <windows.h>

#include "fetched_text.h"
#include "module_path.h"

std::string ModuleFileName() {
    // A name that does not fit comes back cut to the buffer's size.
    return FetchedText(
        [](char* buffer, std::size_t size) {
            return static_cast<long long>(GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size)));
        },
        MAX_PATH, true);
}
