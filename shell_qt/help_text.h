// What the Linux program prints for --help and --version.
#pragma once

#include <string>

/// What --help prints, in the messages' language.
std::string HelpText();
/// What --version prints.
std::string VersionText();
