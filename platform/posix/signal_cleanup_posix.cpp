// Removing the file written beside a song when a signal ends the program,
// for POSIX systems. The handler uses only async-signal-safe calls: unlink,
// sigaction, raise, on a name kept in a static buffer.
#include "signal_cleanup_posix.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

enum Mode : int { kRemoveNothing, kRemoveFile, kHold };

std::mutex replacement_mutex;
std::atomic<int> mode{kRemoveNothing};
std::atomic<int> waiting_signal{0};
char file_name[PATH_MAX];

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads these");

void EndWithDefaultAction(int signal_number) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    // Delivered as soon as the handler returns and the signal is unblocked.
    raise(signal_number);
}

extern "C" void OnSignal(int signal_number) {
    const int saved_errno = errno;
    switch (mode.load()) {
        case kHold:
            // Another thread took it while the song is being written.
            waiting_signal.store(signal_number);
            break;
        case kRemoveFile:
            unlink(file_name);
            EndWithDefaultAction(signal_number);
            break;
        default:
            EndWithDefaultAction(signal_number);
            break;
    }
    errno = saved_errno;
}

}  // namespace

SignalCleanup::SignalCleanup() : one_at_a_time_(replacement_mutex) {
    mode.store(kRemoveNothing);
    waiting_signal.store(0);
    for (int i = 0; i < 3; ++i) {
        struct sigaction current {};
        sigaction(kSignals[i], nullptr, &current);
        // An ignored signal (nohup) or the program's own handler stays.
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction ours {};
        ours.sa_handler = OnSignal;
        sigemptyset(&ours.sa_mask);
        for (const int other : kSignals) sigaddset(&ours.sa_mask, other);
        ours.sa_flags = SA_RESTART;
        taken_[i] = sigaction(kSignals[i], &ours, &previous_[i]) == 0;
    }
}

SignalCleanup::~SignalCleanup() {
    mode.store(kRemoveNothing);
    for (int i = 0; i < 3; ++i)
        if (taken_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
    Release();
}

bool SignalCleanup::RemoveOnSignal(const std::string& name) {
    mode.store(kRemoveNothing);
    if (name.size() >= sizeof file_name) return false;
    std::memcpy(file_name, name.c_str(), name.size() + 1);
    mode.store(kRemoveFile);
    return true;
}

void SignalCleanup::RemoveNothing() { mode.store(kRemoveNothing); }

void SignalCleanup::Hold() {
    mode.store(kHold);
    if (held_) return;
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal_number : kSignals) sigaddset(&blocked, signal_number);
    held_ = pthread_sigmask(SIG_BLOCK, &blocked, &held_mask_) == 0;
}

void SignalCleanup::Release() {
    if (mode.load() == kHold) mode.store(kRemoveNothing);
    // A signal blocked in this thread acts now, one another thread took
    // while held is raised again; our handler ends the program with it.
    if (held_) pthread_sigmask(SIG_SETMASK, &held_mask_, nullptr);
    held_ = false;
    const int waited = waiting_signal.exchange(0);
    if (waited != 0) raise(waited);
}
