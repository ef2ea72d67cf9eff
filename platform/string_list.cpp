#include "string_list.h"

#include <algorithm>
#include <cstring>

#include "exceptions.h"
#include "file_io.h"
#include "messages.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kWriteChunk = 1 << 20;

// The first `byte` in [from, end), or end.
const char* Find(const char* from, const char* end, char byte) {
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

}  // namespace

std::string_view TStringList::operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }

void TStringList::Add(std::string_view line) { lines_.push_back(added_.emplace_back(line)); }

void TStringList::Insert(int index, std::string_view line) {
    if (index < 0 || index > Count()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    lines_.insert(lines_.begin() + index, added_.emplace_back(line));
}

void TStringList::Clear() {
    lines_.clear();
    added_.clear();
    text_.clear();
}

void TStringList::SetText(std::string text) {
    Clear();
    text_ = std::move(text);
    const char* at = text_.data();
    const void* nul = std::memchr(at, '\0', text_.size());
    const char* const end = nul != nullptr ? static_cast<const char*>(nul) : at + text_.size();
    // Room for every line of an LF or CR LF text and one inserted line (the
    // usual edit), so that the views are not moved to new memory as they grow.
    lines_.reserve(static_cast<std::size_t>(std::count(at, end, '\n')) + 2);
    // The next CR and the next LF, each looked for again only once passed:
    // memchr scans fast, where find_first_of calls memchr for every byte.
    const char* cr = Find(at, end, '\r');
    const char* lf = Find(at, end, '\n');
    while (at < end) {
        if (cr < at) cr = Find(at, end, '\r');
        if (lf < at) lf = Find(at, end, '\n');
        const char* const stop = std::min(cr, lf);
        lines_.emplace_back(at, static_cast<std::size_t>(stop - at));
        at = stop;
        if (at < end && *at == '\r') ++at;
        if (at < end && *at == '\n') ++at;
    }
}
template <typename Sink>
void TStringList::WriteText(Sink&& sink) const {
    std::string chunk;
    chunk.reserve(kWriteChunk);
    for (int i = 0; i < Count(); ++i) {
        chunk += (*this)[i];
        chunk += kLineEnd;
        if (chunk.size() >= kWriteChunk) {
            sink(std::string_view(chunk));
            chunk.clear();
        }
    }
    if (!chunk.empty()) sink(std::string_view(chunk));
}

std::string TStringList::Text() const {
    std::string text;
    WriteText([&text](std::string_view part) { text += part; });
    return text;
}

void TStringList::LoadFromFile(const std::string& path) {
    std::string content = ReadWholeFile(path);
    if (std::memchr(content.data(), '\0', content.size()) != nullptr)
        throw EReadError(messages::WithPath(messages::kNulByteError, path));
    SetText(std::move(content));
}

void TStringList::SaveToFile(const std::string& path) const {
    ReplacementFile file(path);
    WriteText([&file](std::string_view part) { file.Write(part); });
    file.Commit();
}
