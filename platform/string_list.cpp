// TStringList: a file's lines, read whole and written back with CR LF.
#include "string_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "exceptions.h"
#include "file_io.h"
#include "messages.h"
#include "song_text.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kWriteChunk = 1 << 20;

// The first `byte` in [from, end), or end.
const char* Find(const char* from, const char* end, char byte) {
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

// Calls `each` with every line of `text`.
template <typename Each>
void ForEachLine(std::string_view text, Each&& each) {
    const char* at = text.data();
    const char* const end = at + text.size();
    // The next CR and the next LF, each looked for again only once passed:
    // memchr scans fast, where find_first_of calls memchr for every byte.
    const char* cr = Find(at, end, '\r');
    const char* lf = Find(at, end, '\n');
    while (at < end) {
        if (cr < at) cr = Find(at, end, '\r');
        if (lf < at) lf = Find(at, end, '\n');
        const char* const stop = std::min(cr, lf);
        each(std::string_view(at, static_cast<std::size_t>(stop - at)));
        at = stop;
        if (at < end && *at == '\r') ++at;
        if (at < end && *at == '\n') ++at;
    }
}

}  // namespace

int TStringList::Count() const {
    Index();
    return static_cast<int>(lines_.size());
}

std::string_view TStringList::Keep(std::string_view line) { return added_.emplace_back(line); }

void TStringList::Insert(int index, std::string_view line) {
    try {
        if (!indexed_ && index == 0) {
            head_.insert(head_.begin(), Keep(line));
            return;
        }
        if (index < 0 || index > Count()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
        lines_.insert(lines_.begin() + index, Keep(line));
    } catch (const std::bad_alloc&) {
        throw EReadError(MessageKind::Read, std::string(), std::make_error_code(std::errc::not_enough_memory));
    }
}

void TStringList::SetText(std::string text) {
    lines_.clear();
    head_.clear();
    added_.clear();
    text_ = std::move(text);
    indexed_ = false;
}

void TStringList::Index() const {
    if (indexed_) return;
    lines_.assign(head_.begin(), head_.end());
    ForEachLine(text_, [this](std::string_view line) { lines_.push_back(line); });
    indexed_ = true;
}

std::size_t TStringList::JoinedSizeBound() const {
    // A text not yet split grows by at most one byte per line end (LF or CR
    // alone becomes CR LF) and two for a last line without one.
    std::size_t bound = indexed_ ? 0 : 2 * text_.size() + kLineEnd.size();
    for (const std::string_view line : indexed_ ? lines_ : head_) bound += line.size() + kLineEnd.size();
    return bound;
}

template <typename Sink>
void TStringList::WriteText(Sink&& sink) const {
    // Lines are gathered into one chunk of fixed room, which never grows: a
    // line too long for it goes to the sink straight from where it is held.
    std::string chunk;
    chunk.reserve(std::min(kWriteChunk, JoinedSizeBound()));
    const auto flush = [&] {
        if (chunk.empty()) return;
        sink(std::string_view(chunk));
        chunk.clear();
    };
    const auto put = [&](std::string_view line) {
        if (chunk.size() + line.size() + kLineEnd.size() > kWriteChunk) flush();
        if (line.size() + kLineEnd.size() > kWriteChunk)
            sink(line);
        else
            chunk += line;
        chunk += kLineEnd;
    };
    if (indexed_) {
        for (const std::string_view line : lines_) put(line);
    } else {
        for (const std::string_view line : head_) put(line);
        ForEachLine(text_, put);
    }
    flush();
}

void TStringList::LoadFromFile(const std::string& path) {
    try {
        std::string content = ReadWholeFile(path);
        if (const std::size_t at = FirstNonTextByte(content); at != std::string::npos)
            throw EReadError(NonTextKind(content[at]), path);
        SetText(std::move(content));
    } catch (const std::bad_alloc&) {
        throw EReadError(MessageKind::Read, path, std::make_error_code(std::errc::not_enough_memory));
    }
}

void TStringList::SaveToFile(const std::string& path) const {
    // The replacement is discarded on the way out, so the file keeps its
    // content when memory runs short.
    try {
        ReplacementFile file(path);
        WriteText([&file](std::string_view part) { file.Write(part); });
        file.Commit();
    } catch (const std::bad_alloc&) {
        throw EWriteError(MessageKind::Write, path, std::make_error_code(std::errc::not_enough_memory));
    }
}
