// The running program's file name, for Linux: the procfs link to it.
#include <unistd.h>

#include "fetched_text.h"
#include "module_path.h"

std::string ModuleFileName() {
    return FetchedText(
        [](char* buffer, std::size_t size) { return static_cast<long long>(readlink("/proc/self/exe", buffer, size)); },
        256, false);
}
