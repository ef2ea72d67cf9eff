#include "exceptions.h"
#include "file_paths.h"
#include "messages.h"
#include "process.h"
#include "song_build.h"

namespace {

// A name is data: a leading '-' would make the assembler read it as an
// option. Such a name is relative (no absolute path begins with '-'), so
// the current folder in front of it names the same file.
std::string NeverAnOption(const std::string& path, const PathSyntax& syntax) {
    if (path.empty() || path.front() != '-') return path;
    return std::string(".") + syntax.separators.front() + path;
}

}  // namespace

std::vector<CommandItem> AssemblerArguments(const std::string& path, const PathSyntax& syntax) {
    const std::string source = NeverAnOption(path, syntax);
    return {
        {source, true},
        {"-o", false},
        {ChangeFileExt(source, "", syntax, LeadBytes::Current()), true},
    };
}

std::vector<CommandItem> AssemblerArguments(const std::string& path) {
    return AssemblerArguments(path, NativePaths());
}

void LaunchAssembler(const std::string& assemblerPath, const std::string& path) {
    const StartResult started = StartProgram(assemblerPath, AssemblerArguments(path));
    if (!started.started) throw EExecError(assemblerPath, started.reason);
}
