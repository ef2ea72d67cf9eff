// Starting another program without waiting for it. One header, a back end
// per platform.
#pragma once

#include <string>
#include <vector>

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
