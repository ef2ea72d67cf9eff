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

/// Why `program` cannot be started, where that shows before it is: not a
/// regular file, not executable for this user, a script whose interpreter
/// is missing, each with the system's reason as the start would give it;
/// empty where nothing shows. The Windows program asks nothing before it
/// starts the assembler, and reports the start.
std::error_code StartProblem(const std::string& program);
