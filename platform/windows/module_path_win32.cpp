// The running program's file name, for Windows.
#include <windows.h>

#include "module_path.h"

std::string ModuleFileName() {
    // The name is fetched whole: the buffer grows until the name fits.
    std::string name(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return std::string();
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);
    }
}
