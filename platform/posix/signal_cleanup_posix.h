// What the signals that end a program do while a file's content is
// replaced, for POSIX systems: SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE
// remove a file written beside the song before they end the program, and
// while the song itself is being written they wait until it is whole
// again. SIGXFSZ is ignored meanwhile, so that a file-size limit fails the
// write (EFBIG) instead of ending the program in its middle. Internal to
// the file back end.
#pragma once

#include <signal.h>

#include <mutex>
#include <string>

class SignalCleanup {
public:
    /// Takes over the signals where they have their default action.
    /// One replacement at a time in the process: others wait here.
    SignalCleanup();
    /// Gives the signals back; one that waited then acts.
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

    /// A signal now removes the file `name` (which this process made) and
    /// then ends the program as it would have. False when the name is too
    /// long to be kept for the handler.
    [[nodiscard]] bool RemoveOnSignal(const std::string& name);
    /// A signal now ends the program with nothing removed.
    void RemoveNothing();
    /// Signals now wait until Release() or the end of this object; a later
    /// RemoveOnSignal() makes them remove that file when they act.
    void Hold();
    /// Lets a signal that waited act.
    void Release();
    /// SIGXFSZ ignored while the files are written (from the start), and
    /// back as it was once they are: a program started then (the
    /// assembler) gets it as the user left it.
    void IgnoreFileSize();
    void FileSizeAsBefore();

private:
    static constexpr int kTaken = 5;

    std::unique_lock<std::mutex> oneAtATime_;
    struct sigaction previous_[kTaken] = {};
    bool taken_[kTaken] = {};
    struct sigaction previousFileSize_ = {};
    bool fileSizeTaken_ = false;
    bool held_ = false;
    sigset_t heldMask_ = {};
};
