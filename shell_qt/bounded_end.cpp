// The program's end, bounded in time.
#include "bounded_end.h"

#include <unistd.h>

#include "output_check.h"

BoundedEnd::BoundedEnd(std::chrono::seconds limit, int status)
    : watch_([this, limit, status] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (done_.wait_for(lock, limit, [this] { return finished_; })) return;
          // Nothing of Qt runs any more here: the thread that tears it down is stuck.
          _exit(CheckedExitStatus(status));
      }) {}

BoundedEnd::~BoundedEnd() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    done_.notify_one();
    watch_.join();
}
