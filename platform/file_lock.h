// A lock on one file, held by a run from its read of the file to the
// replace, so that runs on one file follow each other. One header, a back
// end per platform (file_lock_posix.cpp, file_lock_win32.cpp).
#pragma once

#include <memory>
#include <string>

class FileLock {
public:
    /// Waits until no other run holds the file at `path`, then holds it.
    /// A file that cannot be opened is not locked: its read reports that.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};
