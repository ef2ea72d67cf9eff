// Starting another program without waiting for it. One header, a back end
// per platform.
#pragma once

#include <string>
#include <system_error>
#include <vector>

/// One argument of a started program; on Windows a quoted one is written
/// between double quotation marks on the command line.
struct CommandItem {
    std::string text;
    bool quoted = false;
};

/// Whether a program was started, and if not, the system's reason (empty
/// where the system gives none worth showing).
struct StartResult {
    bool started = false;
    std::error_code reason;
};

/// Starts `program` with `arguments`, its window shown, in the current
/// folder and environment, and returns without waiting. Keeps nothing of
/// the new process.
StartResult StartProgram(const std::string& program, const std::vector<CommandItem>& arguments);
