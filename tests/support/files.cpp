// Test files read and written byte for byte.
#include "files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "poll.h"

// A file that cannot be opened gives an empty string, just as an empty file does; the recorded
// test failure alone tells the two apart.
std::string ReadBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot read " << path;
        return std::string();
    }
    std::string bytes;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The assertion returns from this function only, so the calling test goes on after the
    // failure.
    ASSERT_NE(file, nullptr) << "cannot create " << path;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    EXPECT_EQ(std::fclose(file), 0);
}

bool FileExists(const std::string& path) {
    // With an error code the check does not throw: a path that cannot be examined counts as
    // absent, and WaitForFile goes on polling.
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator promises no order, and tests compare these names.
    std::sort(names.begin(), names.end());
    return names;
}

::testing::AssertionResult WaitForFile(const std::string& path, std::chrono::milliseconds timeout) {
    // PollUntil looks before it checks the time, so an existing file succeeds even with a timeout
    // of zero.
    if (PollUntil([&] { return FileExists(path); }, timeout)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << timeout.count() << " ms for " << path
                                         << " to exist; it does not";
}
