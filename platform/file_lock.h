// A lock on one file, held by a run from its read of the file to the
// replace, so that runs on one file follow each other. One header, a back
// end per platform (file_lock_posix.cpp, file_lock_win32.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>

/// What a run does while another holds its file.
struct LockWait {
    /// Called once, on the waiting thread, when another run holds the file.
    std::function<void()> waiting;
    /// Asked now and then while it waits, when set: true gives up the wait.
    std::function<bool()> givenUp;
};

class FileLock {
public:
    /// Waits until no other run holds the file at `path`, then holds it;
    /// or until `wait` gives up (GivenUp()). A file that cannot be opened is
    /// not locked: its read reports that.
    explicit FileLock(const std::string& path, const LockWait& wait = {});
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Whether the wait was given up, and the file is not held.
    bool GivenUp() const { return givenUp_; }

    /// How often a wait that may be given up asks, in milliseconds.
    static constexpr int kAskEvery = 50;

private:
    struct Held;
    std::unique_ptr<Held> held_;
    bool givenUp_ = false;
};
