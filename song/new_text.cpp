// Making a song's new text a piece at a time, on the calling thread or a
// piece ahead on one of its own.
#include "new_text.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "crlf_stream.h"
#include "exceptions.h"
#include "file_io.h"
#include "song_text.h"

namespace {

// One piece of the old text and its new bytes.
struct Slot {
    std::string piece, room;
    std::string_view out;
    bool last = false;  // the text's end
};

template <typename Error>
std::string Room(std::size_t size, MessageKind kind, const std::string& path) {
    try {
        return std::string(size, '\0');
    } catch (const std::bad_alloc&) {
        throw Error(kind, path, std::make_error_code(std::errc::not_enough_memory));
    }
}

}  // namespace

class NewText::Maker {
public:
    Maker(FileReader& old, std::size_t pieceSize, const std::string& path, bool ahead)
        : old_(old), path_(path), slots_(ahead ? 2 : 1) {
        for (Slot& slot : slots_) slot.piece = Room<EReadError>(pieceSize, MessageKind::Read, path);
        for (Slot& slot : slots_)
            slot.room = Room<EWriteError>(CrLfStream::RoomFor(pieceSize), MessageKind::Write, path);
        if (ahead) thread_ = std::thread([this] { MakeAhead(); });
    }

    ~Maker() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    std::string_view Next() {
        if (ended_) return {};
        const Slot& slot = thread_.joinable() ? Taken() : Made(slots_.front());
        ended_ = slot.last;
        return slot.out;
    }

private:
    // Fills `slot` with the next piece and its new bytes.
    Slot& Made(Slot& slot) {
        const std::size_t got = old_.Read(slot.piece.data(), slot.piece.size());
        const std::string_view read(slot.piece.data(), got);
        CheckSongText(read, path_);
        slot.last = got == 0;
        slot.out = slot.last ? lines_.End() : lines_.Put(read, slot.room.data());
        return slot;
    }

    // The slot made next, once the thread has made it; the one taken before
    // goes back to the thread.
    const Slot& Taken() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (taken_ > 0) {
            --ready_;
            changed_.notify_all();
        }
        changed_.wait(lock, [this] { return ready_ > 0 || failure_ != nullptr; });
        // A failure comes after the pieces made before it.
        if (ready_ == 0) std::rethrow_exception(failure_);
        return slots_[taken_++ % slots_.size()];
    }

    void MakeAhead() noexcept {
        for (std::size_t made = 0;; ++made) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return stop_ || ready_ < slots_.size(); });
                if (stop_) return;
            }
            bool last = false;
            try {
                last = Made(slots_[made % slots_.size()]).last;
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex_);
                failure_ = std::current_exception();
                changed_.notify_all();
                return;
            }
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                ++ready_;
            }
            changed_.notify_all();
            if (last) return;
        }
    }

    FileReader& old_;
    const std::string path_;
    CrLfStream lines_;
    std::vector<Slot> slots_;
    bool ended_ = false;
    std::size_t taken_ = 0;  // slots given out by Next(), ever

    // Shared with the thread that makes the pieces.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t ready_ = 0;  // made and not yet given back
    std::exception_ptr failure_;
    bool stop_ = false;
    std::thread thread_;
};

NewText::NewText(FileReader& old, std::size_t pieceSize, const std::string& path, bool ahead)
    : maker_(std::make_unique<Maker>(old, pieceSize, path, ahead)) {}

NewText::~NewText() = default;

std::string_view NewText::Next() { return maker_->Next(); }
