// The Linux program's command line: files to build, or an option.
#pragma once

#include <string>
#include <vector>

struct ProgramOptions {
    enum class Action { OpenWindow, Build, Help, Version, UsageError };
    Action action = Action::OpenWindow;
    std::vector<std::string> files;  // for Build, the arguments' bytes as given
    std::string error;               // for UsageError, in the messages' language
    bool wait = false;               // --wait: the assemblers are waited for
    bool errorBox = false;           // --error-box: errors are shown in a box too
};

/// The option the desktop entry starts the program with: a command-line
/// error is then shown in the error box as well, for nobody reads the
/// program's standard error there.
inline constexpr const char* kErrorBoxOption = "--error-box";

/// The meaning of the arguments after the program's name. Every argument
/// after "--", and every one that does not begin with '-' (or is "-"
/// alone), is a file; "-h"/"--help", "--version", "--wait" and
/// "--error-box" are the options; any other is a usage error. The bytes are
/// kept as they are: a file name need not be text.
ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);

/// What --help prints, in the messages' language.
std::string HelpText();
/// What --version prints.
std::string VersionText();
