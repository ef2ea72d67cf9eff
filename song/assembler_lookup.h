// Where a program finds the assembler it starts.
#pragma once

#include <string>
#include <string_view>

/// Where a program looks for the assembler.
struct AssemblerRule {
    /// Looked for beside the program first; the assembler named when none is
    /// found.
    std::string_view name;
    /// Looked for beside the program next; may be empty.
    std::string_view otherName;
    /// Then `name` in the absolute folders of PATH.
    bool searchPath;
    /// When no file of either name is beside the program and none on PATH,
    /// the build fails before the song is touched; else the name beside the
    /// program is started, and its start fails.
    bool missingIsError;
};

/// The Windows program's: "rasm.exe" beside it, nowhere else.
inline constexpr AssemblerRule kWindowsAssembler{"rasm.exe", "", false, false};
/// The Linux program's: "rasm" beside it, else "rasm.exe" beside it (the
/// name the assembler's own Linux build gives it), else "rasm" in PATH.
inline constexpr AssemblerRule kLinuxAssembler{"rasm", "rasm.exe", true, true};

/// The assembler by `rule` for the program whose file name is `executable`,
/// with `searchPath` as PATH (colon-separated; may be null).
///
/// Where no assembler that can run is found, the answer is a file of either
/// name beside the program, or else `rule.name` beside it: the place the
/// user is told to put it. With `rule.missingIsError` and no such file, it
/// raises an error of the kind NoAssembler that names the program's folder.
///
/// Without a folder of the program (the system did not give its file
/// name), only PATH is looked in; where nothing is found there, EExecError
/// is raised for `rule.name`. The current folder is never looked in, nor a
/// relative or empty entry of PATH.
std::string FindAssembler(const AssemblerRule& rule, const std::string& executable, const char* searchPath);

/// The same for the running program and its PATH.
std::string FindAssembler(const AssemblerRule& rule);
