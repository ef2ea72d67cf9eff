#include "exceptions.h"
#include "file_paths.h"
#include "messages.h"
#include "process.h"
#include "song_build.h"

std::vector<CommandItem> AssemblerArguments(const std::string& path) {
    return {
        {path, true},
        {"-o", false},
        {ChangeFileExt(path, ""), true},
    };
}

void LaunchAssembler(const std::string& assemblerPath, const std::string& path) {
    if (!StartProgram(assemblerPath, AssemblerArguments(path))) throw EExecError(messages::kExecError, assemblerPath);
}
