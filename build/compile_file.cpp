#include "file_paths.h"
#include "module_path.h"
#include "song_build.h"

std::string AssemblerPathFor(const std::string& executable) {
    return ExtractFilePath(executable) + std::string(kAssemblerName);
}

void CompileFile(const std::string& path, StatusText& status) {
    status.SetStatusText(path);
    const std::string assembler = AssemblerPathFor(ModuleFileName());
    PrepareSongSource(path);
    LaunchAssembler(assembler, path);
}
