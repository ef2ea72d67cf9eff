// A fresh folder for each test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The folder, without a trailing separator.
    const std::string& Dir() const { return dir_; }
    /// `name` inside the folder.
    std::string PathOf(const std::string& name) const;

private:
    std::string dir_;
};

/// The system's path separator.
#ifdef _WIN32
inline const std::string kSeparator = "\\";
#else
inline const std::string kSeparator = "/";
#endif

/// `name` inside `folder`, joined with the system's separator.
std::string JoinPath(const std::string& folder, const std::string& name);
