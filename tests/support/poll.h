// Waiting for what a test can see: a condition polled until it holds or
// its limit runs out.
#pragma once

#include <chrono>
#include <thread>

/// How often a condition is looked at again.
inline constexpr std::chrono::milliseconds kPollInterval{20};

/// Calls `seen` until it returns true, at most for `timeout`; false when
/// the limit ran out first.
template <typename Seen>
bool PollUntil(Seen&& seen, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!seen()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}
