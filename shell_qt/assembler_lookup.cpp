#include "assembler_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "exceptions.h"
#include "file_paths.h"
#include "messages.h"
#include "module_path.h"

namespace {

bool IsProgram(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindAssembler(const std::string& executable, const char* searchPath) {
    // Without a folder, "beside" would be a bare name: the current folder.
    const std::string programFolder = ExtractFilePath(executable);
    if (!programFolder.empty()) {
        for (const char* name : {"rasm", "rasm.exe"}) {
            const std::string beside = programFolder + name;
            if (IsProgram(beside)) return beside;
        }
    }
    std::string_view folders = searchPath != nullptr ? searchPath : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
        // An empty or relative entry would mean wherever the program was
        // started: a file there must not be taken for the assembler.
        if (folder.empty() || folder.front() != '/') continue;
        const std::string candidate = std::string(folder) + (folder.back() == '/' ? "" : "/") + "rasm";
        if (IsProgram(candidate)) return candidate;
    }
    if (programFolder.empty()) throw EExecError(messages::kExecError, "rasm");
    return programFolder + "rasm";
}

std::string FindAssembler() { return FindAssembler(ModuleFileName(), std::getenv("PATH")); }
