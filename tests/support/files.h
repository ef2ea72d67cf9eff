// Reading and writing test files byte for byte, and what the folder holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
/// Waits up to `timeout` for `path` to exist; a failure says what it waited for.
::testing::AssertionResult WaitForFile(const std::string& path,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(30));
/// The names of the entries of `folder`, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);
