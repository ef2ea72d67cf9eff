// The Linux program's command line: files to build, or an option, parsed
// by glibc's getopt_long as every GNU program parses its own.
#pragma once

#include <string>
#include <vector>

struct ProgramOptions {
    enum class Action { OpenWindow, Build, Help, Version, UsageError };
    Action action = Action::OpenWindow;
    std::vector<std::string> files;  // for Build, the arguments' bytes as given
    std::string error;               // for UsageError, getopt's own words in the locale's language, UTF-8;
                                     // empty when --wait was given without a file

    bool wait = false;      // --wait: the assemblers are waited for
    bool errorBox = false;  // --error-box: errors are shown in a box too
};

/// The option the desktop entry starts the program with: a command-line
/// error is then shown in the error box as well, for nobody reads the
/// program's standard error there.
inline constexpr const char* kErrorBoxOption = "--error-box";

/// The meaning of the arguments after the program's name, as getopt_long
/// gives it: the options -h/--help, --version, --wait and --error-box, each
/// long one also as any unique abbreviation; every other argument, and every
/// one after "--", is a file, in the order given. --help and --version act
/// where they stand, so a wrong option after them is not looked at. The
/// bytes of a file are kept as they are: a file name need not be text.
/// --wait without a file is a usage error: there is nothing to wait for,
/// and a window is no command line's to open.
ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments);
