// Starting another program without waiting for it. One header, a back end
// per platform.
#pragma once

#include <string>
#include <vector>

#include "lead_bytes.h"

/// One argument of a started program; on Windows a quoted one is written
/// between double quotation marks on the command line.
struct CommandItem {
    std::string text;
    bool quoted = false;
};

/// Starts `program` with `arguments`, its window shown, in the current
/// folder and environment, and returns without waiting. Keeps nothing of
/// the new process. False when it could not be started.
bool StartProgram(const std::string& program, const std::vector<CommandItem>& arguments);

/// The Windows command line that starts `program` with `arguments`: the
/// program quoted, then each argument, joined by single spaces. A quoted
/// item's trailing backslashes are doubled, so that the program's own
/// argument parsing does not take the closing quotation mark as escaped;
/// a second byte 0x5C of a double-byte character is no backslash.
std::string WindowsCommandLine(const std::string& program, const std::vector<CommandItem>& arguments,
                               const LeadBytes& leads);
