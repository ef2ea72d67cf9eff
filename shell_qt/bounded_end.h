// An end that cannot hang: Qt 6.4's Wayland client, torn down with its
// application, may wait for ever for its event thread, which waits for the
// compositor. Past a few seconds the program ends anyway.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class BoundedEnd {
public:
    /// From now on, the program ends with `status` (its standard streams
    /// checked) unless this object is gone within `limit`.
    BoundedEnd(std::chrono::seconds limit, int status);
    ~BoundedEnd();
    BoundedEnd(const BoundedEnd&) = delete;
    BoundedEnd& operator=(const BoundedEnd&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watch_;
};
