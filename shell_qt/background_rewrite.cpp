// A song's rewrite off the window's thread. The rewrite is kept or undone
// on the thread that made it, which holds what undoing needs (the song's
// lock, the signals' cleanup).
#include "background_rewrite.h"

#include <optional>

#include "song_build.h"

BackgroundRewrite::BackgroundRewrite(std::string path, std::function<void()> waiting,
                                     std::function<void(std::exception_ptr)> done, QObject* parent)
    : QObject(parent),
      waiting_(std::move(waiting)),
      done_(std::move(done)),
      thread_([this, path = std::move(path)] { Run(path); }) {}

BackgroundRewrite::~BackgroundRewrite() {
    givenUp_ = true;
    Decide(false);  // the assembler never started on it
    thread_.join();
}

void BackgroundRewrite::Decide(bool keep) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (verdict_ == Verdict::None) verdict_ = keep ? Verdict::Keep : Verdict::Undo;
    }
    decided_.notify_all();
}

void BackgroundRewrite::Run(std::string path) noexcept {
    std::exception_ptr failure;
    std::optional<SongRewrite> rewrite;
    try {
        const LockWait wait{[this] {
                                QMetaObject::invokeMethod(
                                    this, [this] { waiting_(); }, Qt::QueuedConnection);
                            },
                            [this] { return givenUp_.load(); }};
        rewrite.emplace(path, wait);
    } catch (...) {
        failure = std::current_exception();
    }
    // Queued to this object: dropped with it when it is gone first.
    QMetaObject::invokeMethod(
        this, [this, failure] { done_(failure); }, Qt::QueuedConnection);
    if (!rewrite) return;
    std::unique_lock<std::mutex> lock(mutex_);
    decided_.wait(lock, [this] { return verdict_ != Verdict::None; });
    if (verdict_ == Verdict::Keep)
        rewrite->Keep();
    else
        rewrite->Undo();
}
