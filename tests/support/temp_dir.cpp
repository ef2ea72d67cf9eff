// A fresh folder for each test, its name of this process alone.
#include "temp_dir.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#include "process_id.h"

namespace fs = std::filesystem;

std::string JoinPath(const std::string& folder, const std::string& name) { return folder + kSeparator + name; }

void TempDirTest::SetUp() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The process's own: named by its pid, and never one that exists.
    const fs::path dir = fs::temp_directory_path() / ("zelq-test-" + std::to_string(ThisProcessId()) + "-" +
                                                      std::to_string(stamp) + "-" + std::to_string(counter++));
    ASSERT_TRUE(fs::create_directory(dir)) << dir.string() << " exists already";
    dir_ = dir.string();
}

void TempDirTest::TearDown() {
    std::error_code ignored;
    // Read-only leftovers of a test must not keep the folder alive.
    fs::recursive_directory_iterator entry(dir_, ignored), end;
    for (; !ignored && entry != end; entry.increment(ignored))
        fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
}

std::string TempDirTest::PathOf(const std::string& name) const { return JoinPath(dir_, name); }
