// Stands in for the assembler in the Linux program's benchmark: writes the
// wall-clock time of its own start, in microseconds since 1970 (the clock
// of bash's EPOCHREALTIME), to the file named by ZELQ_STAMP_FILE.
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = std::getenv("ZELQ_STAMP_FILE");
    if (path == nullptr) return 1;
    // Written under another name and renamed, so a reader sees it whole.
    char part[4096];
    std::snprintf(part, sizeof part, "%s.part", path);
    std::FILE* file = std::fopen(part, "w");
    if (file == nullptr) return 1;
    std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
    if (std::fclose(file) != 0) return 1;
    return std::rename(part, path) == 0 ? 0 : 1;
}
