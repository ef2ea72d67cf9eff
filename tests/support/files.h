// Reading and writing test files byte for byte, and what the folder holds.
#pragma once

#include <string>
#include <vector>

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
/// The names of the entries of `folder`, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);
