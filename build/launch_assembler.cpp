#include "exceptions.h"
#include "file_paths.h"
#include "messages.h"
#include "process.h"
#include "song_build.h"

void LaunchAssembler(const std::string& assemblerPath, const std::string& path) {
    const std::vector<CommandItem> arguments{
        {path, true},
        {"-o", false},
        {ChangeFileExt(path, ""), true},
    };
    if (!StartProgram(assemblerPath, arguments)) throw EExecError(messages::kExecError, assemblerPath);
}
