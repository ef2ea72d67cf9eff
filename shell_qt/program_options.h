// The Linux program's command line: files to build, or an option.
#pragma once

#include <string>
#include <vector>

struct ProgramOptions {
    enum class Action { OpenWindow, Build, Help, Version, UsageError };
    Action action = Action::OpenWindow;
    std::vector<std::string> files;  // for Build, the arguments' bytes as given
    std::string error;               // for UsageError
};

/// The meaning of the arguments after the program's name. Every argument
/// after "--", and every one that does not begin with '-' (or is "-"
/// alone), is a file; "-h"/"--help" and "--version" are the options; any
/// other is a usage error. The bytes are kept as they are: a file name need
/// not be text.
ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);

/// What --help prints.
std::string HelpText();
/// What --version prints.
std::string VersionText();
