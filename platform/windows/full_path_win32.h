// The full path of a file name, for Windows: the one home of its buffer's
// size, so that every part of the program takes the same names.
#pragma once

#include <string>

/// `path` made full (GetFullPathNameA), however long; empty when the system
/// cannot make it full.
std::string FullPathName(const std::string& path);
