// Locking a file for one run, for Windows: a named mutex for the file's
// full path, case folded as the file system folds names. The file itself is
// replaced under its name, so a lock held on it would not last the swap.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "file_lock.h"
#include "full_path_win32.h"
#include "unique_handle_win32.h"
#include "wide_text_win32.h"

struct FileLock::Held {
    UniqueHandle mutex;
};

namespace {

// The path as every spelling of it names the file: full, upper case.
std::wstring FoldedFullPath(const std::string& path) {
    const std::string full = FullPathName(path);
    if (full.empty()) return std::wstring();
    std::wstring folded = ToWide(full);
    CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

// 64-bit FNV-1a, enough to give every file its own mutex name.
std::uint64_t NameHash(const std::wstring& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t unit : text) {
        hash ^= static_cast<std::uint16_t>(unit);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

FileLock::FileLock(const std::string& path, const LockWait& wait) {
    const std::wstring folded = FoldedFullPath(path);
    if (folded.empty()) return;
    char name[64];
    std::snprintf(name, sizeof name, "Local\\zelq-song-%016llx", static_cast<unsigned long long>(NameHash(folded)));
    UniqueHandle mutex(CreateMutexA(nullptr, FALSE, name));
    if (!mutex.Valid()) return;
    // An abandoned mutex is held all the same: its run ended.
    DWORD waited = WaitForSingleObject(mutex.Get(), 0);
    if (waited == WAIT_TIMEOUT && wait.waiting) wait.waiting();
    while (waited == WAIT_TIMEOUT) {
        if (wait.givenUp && wait.givenUp()) {
            givenUp_ = true;
            return;
        }
        waited = WaitForSingleObject(mutex.Get(), wait.givenUp ? FileLock::kAskEvery : INFINITE);
    }
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return;
    held_ = std::make_unique<Held>(Held{std::move(mutex)});
}

FileLock::~FileLock() {
    if (held_ != nullptr) ReleaseMutex(held_->mutex.Get());
}
