// The one command line that starts a program on Windows, with its
// arguments quoted. Portable, so that it is tested and fuzzed everywhere.
#pragma once

#include <string>
#include <vector>

#include "lead_bytes.h"
#include "process.h"

/// The Windows command line that starts `program` with `arguments`: the
/// program quoted, then each argument, joined by single spaces. A quoted
/// item's trailing backslashes are doubled, so that the program's own
/// argument parsing does not take the closing quotation mark as escaped;
/// a second byte 0x5C of a double-byte character is no backslash.
std::string WindowsCommandLine(const std::string& program, const std::vector<CommandItem>& arguments,
                               const LeadBytes& leads);
