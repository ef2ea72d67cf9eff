// Starting a program without waiting for it, for Windows.
#include <windows.h>

#include "unique_handle_win32.h"
#include "windows_command_line.h"

StartResult StartProgram(const std::string& program, const std::vector<CommandItem>& arguments) {
    std::string commandLine = WindowsCommandLine(program, arguments, LeadBytes::Current());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION started{};
    // The program is named as well as quoted on the command line, so that
    // no other program found on a search path can stand in for it.
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return {};  // the Windows program's message names no reason
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
    return {true, {}};
}

std::error_code StartProblem(const std::string&) { return {}; }
