// A song's rewrite on a thread of its own, so that the window goes on
// repainting and taking drops while the song is read, while it waits for
// another build of the same song, and while the new text is written. The
// rewrite stays undoable until the window has started the assembler on it:
// a start that fails takes it back.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class BackgroundRewrite : public QObject {
    Q_OBJECT

public:
    /// Starts the rewrite of the song at `path`. On the window's thread,
    /// `waiting` is called when another build holds the song, and `done`
    /// once with what the rewrite raised (null when it succeeded: then
    /// Decide() says whether it stays); neither after this object is gone.
    BackgroundRewrite(std::string path, std::function<void()> waiting, std::function<void(std::exception_ptr)> done,
                      QObject* parent);
    /// Gives up a wait for another build, and takes back a rewrite not yet
    /// kept; a rewrite under way ends first, whole or undone.
    ~BackgroundRewrite() override;

    /// Keeps the new text, or puts the former one back.
    void Decide(bool keep);

private:
    enum class Verdict { None, Keep, Undo };
    void Run(std::string path) noexcept;

    std::function<void()> waiting_;
    std::function<void(std::exception_ptr)> done_;
    std::atomic<bool> givenUp_{false};
    std::mutex mutex_;
    std::condition_variable decided_;
    Verdict verdict_ = Verdict::None;
    std::thread thread_;
};
