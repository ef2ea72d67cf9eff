// Where the Linux program finds the assembler.
#pragma once

#include <string>

/// The assembler for a program in `programFolder` (which ends in '/'):
/// "rasm" beside it, else "rasm.exe" beside it (the name the assembler's own
/// Linux build gives it), else "rasm" in a folder of `searchPath` (a PATH
/// value; may be null). When none is there, "rasm" beside the program, the
/// place the user is told to put it.
std::string FindAssembler(const std::string& programFolder, const char* searchPath);

/// The same for the running program and its PATH.
std::string FindAssembler();
