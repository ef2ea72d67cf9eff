#include "file_paths.h"
#include "module_path.h"
#include "song_build.h"

std::string AssemblerPathFor(const std::string& executable) {
    return ExtractFilePath(executable) + std::string(kAssemblerName);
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
