// Where the Linux program finds the assembler.
#pragma once

#include <string>

/// The assembler for the program whose file name is `executable`: "rasm"
/// beside it, else "rasm.exe" beside it (the name the assembler's own Linux
/// build gives it), else "rasm" in an absolute folder of `searchPath` (a
/// PATH value; may be null). When none is there, "rasm" beside the
/// program, the place the user is told to put it. With no folder of the
/// program (the system did not give its file name) only `searchPath` is
/// looked in, and where nothing is found there EExecError is raised for
/// "rasm": the current folder is never looked in.
std::string FindAssembler(const std::string& executable, const char* searchPath);

/// The same for the running program and its PATH.
std::string FindAssembler();
