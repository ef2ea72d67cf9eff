// The running program's file name, for Linux: the procfs link to it.
#include <unistd.h>

#include "module_path.h"

std::string ModuleFileName() {
    std::string name(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", name.data(), name.size());
        if (length < 0) return std::string();
        if (static_cast<std::size_t>(length) < name.size()) {
            name.resize(static_cast<std::size_t>(length));
            return name;
        }
        name.resize(name.size() * 2);
    }
}
