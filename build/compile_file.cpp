#include "assembler_lookup.h"
#include "song_build.h"

void CompileFile(const std::string& path, const std::string& assemblerPath, StatusText& status, AssemblerStart& start) {
    status.SetStatusText(path);
    PrepareSongSource(path);
    start.Start(assemblerPath, path);
}

void CompileFile(const std::string& path, StatusText& status) {
    // Found before the source is touched, like every assembler path.
    CompileFile(path, FindAssembler(kWindowsAssembler), status);
}
