// What a path names: a file, a program. One header, a back end per
// platform.
#pragma once

#include <string>

/// True when `path` names a regular file (through a link too): no folder,
/// device or pipe.
bool IsRegularFile(const std::string& path);

/// True when `path` names a file (not a folder) that this process may run.
bool IsProgramFile(const std::string& path);
