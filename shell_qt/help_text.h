// What the Linux program prints for --help and --version.
#pragma once

#include <string>

/// The help's English text, as the catalogues translate it (context "Options").
extern const char* const kHelpSource;
/// What --help prints, in the messages' language.
std::string HelpText();
/// What --version prints.
std::string VersionText();
