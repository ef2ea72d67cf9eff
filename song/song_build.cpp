// The build of one song: the source rewritten, then the assembler's command
// built once and started.
#include "song_build.h"

#include "exceptions.h"
#include "file_paths.h"

namespace {

// A name is data: a leading '-' would make the assembler read it as an
// option. Such a name is relative (no absolute path begins with '-'), so
// the current folder in front of it names the same file.
std::string NeverAnOption(const std::string& path, const PathSyntax& syntax) {
    if (path.empty() || path.front() != '-') return path;
    return std::string(".") + syntax.separators.front() + path;
}

class DetachedAssemblerStart : public AssemblerStart {
public:
    StartResult Start(const AssemblerCommand& command) override {
        return StartProgram(command.program, command.arguments);
    }
};

}  // namespace

AssemblerStart& DetachedStart() {
    static DetachedAssemblerStart start;
    return start;
}

void CompileFile(const std::string& path, const std::string& assemblerPath, StatusText& status, AssemblerStart& start,
                 const LockWait& wait) {
    status.SetStatusText(path);
    // A start that cannot succeed comes before the song is touched; one
    // that fails all the same takes the rewrite back.
    if (const std::error_code problem = StartProblem(assemblerPath)) throw EExecError(assemblerPath, problem);
    SongRewrite rewrite(path, wait);
    try {
        LaunchAssembler(assemblerPath, path, start);
    } catch (const EExecError&) {
        rewrite.Undo();
        throw;
    }
}

std::vector<CommandItem> AssemblerArguments(const std::string& path, const PathSyntax& syntax) {
    const std::string source = NeverAnOption(path, syntax);
    return {
        {source, true},
        {"-o", false},
        {ChangeFileExt(source, "", syntax, LeadBytes::Current()), true},
    };
}

std::vector<CommandItem> AssemblerArguments(const std::string& path) { return AssemblerArguments(path, NativePaths()); }

AssemblerCommand AssemblerCommandFor(const std::string& assemblerPath, const std::string& path) {
    return {assemblerPath, AssemblerArguments(path), path};
}

void LaunchAssembler(const std::string& assemblerPath, const std::string& path, AssemblerStart& start) {
    const AssemblerCommand command = AssemblerCommandFor(assemblerPath, path);
    const StartResult started = start.Start(command);
    if (!started.started) throw EExecError(command.program, started.reason);
}
