#include "string_list.h"

#include <cstring>

#include "exceptions.h"
#include "file_io.h"
#include "messages.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kWriteChunk = 1 << 20;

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
    const std::string_view all(text_);
    std::size_t at = 0;
    while (at < all.size() && all[at] != '\0') {
        const std::size_t end = all.find_first_of(std::string_view("\r\n\0", 3), at);
        const std::size_t stop = end == std::string_view::npos ? all.size() : end;
        lines_.push_back(all.substr(at, stop - at));
        at = stop;
        if (at < all.size() && all[at] == '\r') ++at;
        if (at < all.size() && all[at] == '\n') ++at;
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
