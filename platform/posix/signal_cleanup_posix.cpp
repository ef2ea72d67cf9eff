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
#include <iterator>

#include "signal_action_posix.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

enum Mode : int { kRemoveNothing, kRemoveFile, kHold };

std::mutex replacementMutex;
std::atomic<int> mode{kRemoveNothing};
std::atomic<int> waitingSignal{0};
char fileName[PATH_MAX];

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads these");

void EndWithDefaultAction(int signalNumber) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    // Delivered as soon as the handler returns and the signal is unblocked.
    raise(signalNumber);
}

extern "C" void OnSignal(int signalNumber) {
    const int savedErrno = errno;
    switch (mode.load()) {
        case kHold:
            // Another thread took it while the song is being written.
            waitingSignal.store(signalNumber);
            break;
        case kRemoveFile:
            unlink(fileName);
            EndWithDefaultAction(signalNumber);
            break;
        default:
            EndWithDefaultAction(signalNumber);
            break;
    }
    errno = savedErrno;
}

}  // namespace

SignalCleanup::SignalCleanup() : oneAtATime_(replacementMutex) {
    mode.store(kRemoveNothing);
    waitingSignal.store(0);
    static_assert(std::size(kSignals) == kTaken);
    struct sigaction ours {};
    ours.sa_handler = OnSignal;
    sigemptyset(&ours.sa_mask);
    for (const int other : kSignals) sigaddset(&ours.sa_mask, other);
    ours.sa_flags = SA_RESTART;
    for (int i = 0; i < kTaken; ++i) taken_[i] = TakeIfDefault(kSignals[i], ours, previous_[i]);
    IgnoreFileSize();
}

void SignalCleanup::IgnoreFileSize() {
    if (fileSizeTaken_) return;
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    fileSizeTaken_ = TakeIfDefault(SIGXFSZ, ignored, previousFileSize_);
}

void SignalCleanup::FileSizeAsBefore() {
    if (fileSizeTaken_) sigaction(SIGXFSZ, &previousFileSize_, nullptr);
    fileSizeTaken_ = false;
}

SignalCleanup::~SignalCleanup() {
    mode.store(kRemoveNothing);
    for (int i = 0; i < kTaken; ++i)
        if (taken_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
    FileSizeAsBefore();
    Release();
}

bool SignalCleanup::RemoveOnSignal(const std::string& name) {
    mode.store(kRemoveNothing);
    if (name.size() >= sizeof fileName) return false;
    std::memcpy(fileName, name.c_str(), name.size() + 1);
    mode.store(kRemoveFile);
    return true;
}

void SignalCleanup::RemoveNothing() { mode.store(kRemoveNothing); }

void SignalCleanup::Hold() {
    mode.store(kHold);
    if (held_) return;
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signalNumber : kSignals) sigaddset(&blocked, signalNumber);
    held_ = pthread_sigmask(SIG_BLOCK, &blocked, &heldMask_) == 0;
}

void SignalCleanup::Release() {
    if (mode.load() == kHold) mode.store(kRemoveNothing);
    // A signal blocked in this thread acts now, one another thread took
    // while held is raised again; our handler ends the program with it.
    if (held_) pthread_sigmask(SIG_SETMASK, &heldMask_, nullptr);
    held_ = false;
    const int waited = waitingSignal.exchange(0);
    if (waited != 0) raise(waited);
}
