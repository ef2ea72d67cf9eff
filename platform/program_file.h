// Whether a file can be started as a program.
#pragma once

#include <string>

/// True when `path` names a file (not a folder) that this process may run.
bool IsProgramFile(const std::string& path);
