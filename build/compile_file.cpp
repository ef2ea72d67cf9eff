#include "exceptions.h"
#include "file_paths.h"
#include "messages.h"
#include "module_path.h"
#include "song_build.h"

std::string AssemblerPathFor(const std::string& executable) {
    const std::string folder = ExtractFilePath(executable);
    // A bare name would be looked for in the current folder.
    if (folder.empty()) throw EExecError(messages::kExecError, std::string(kAssemblerName));
    return folder + std::string(kAssemblerName);
}

void CompileFile(const std::string& path, const std::string& assemblerPath, StatusText& status, AssemblerStart& start) {
    status.SetStatusText(path);
    PrepareSongSource(path);
    start.Start(assemblerPath, path);
}

void CompileFile(const std::string& path, StatusText& status) {
    // Found before the source is touched, like every assembler path.
    CompileFile(path, AssemblerPathFor(ModuleFileName()), status);
}
