// What SIGINT, SIGTERM and SIGHUP do while a file's content is replaced,
// for POSIX systems: a file written beside the song is removed before the
// signal ends the program, and while the song itself is being written the
// signals wait until it is whole again. Internal to the file back end.
#pragma once

#include <signal.h>

#include <mutex>
#include <string>

class SignalCleanup {
public:
    /// Takes over the three signals where they have their default action.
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

private:
    std::unique_lock<std::mutex> oneAtATime_;
    struct sigaction previous_[3] = {};
    bool taken_[3] = {};
    bool held_ = false;
    sigset_t heldMask_ = {};
};
