// A song's rewrite off the window's thread.
#include "background_rewrite.h"

#include "song_build.h"

BackgroundRewrite::BackgroundRewrite(std::string path, std::function<void()> waiting,
                                     std::function<void(std::exception_ptr)> done, QObject* parent)
    : QObject(parent),
      waiting_(std::move(waiting)),
      done_(std::move(done)),
      thread_([this, path = std::move(path)] { Run(path); }) {}

BackgroundRewrite::~BackgroundRewrite() {
    givenUp_ = true;
    thread_.join();
}

void BackgroundRewrite::Run(std::string path) noexcept {
    std::exception_ptr failure;
    try {
        const LockWait wait{[this] {
                                QMetaObject::invokeMethod(
                                    this, [this] { waiting_(); }, Qt::QueuedConnection);
                            },
                            [this] { return givenUp_.load(); }};
        PrepareSongSource(path, wait);
    } catch (...) {
        failure = std::current_exception();
    }
    // Queued to this object: dropped with it when it is gone first.
    QMetaObject::invokeMethod(
        this, [this, failure] { done_(failure); }, Qt::QueuedConnection);
}
