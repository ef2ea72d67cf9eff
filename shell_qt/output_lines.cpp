#include "output_lines.h"

namespace {

// Where a piece of at most `longest` bytes of `text` may end: never inside
// a UTF-8 sequence, so that each piece reads as text.
std::size_t PieceEnd(const std::string& text, std::size_t longest) {
    std::size_t end = longest;
    for (int back = 0; back < 3 && end > 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back) --end;
    return end;
}

}  // namespace

void OutputLines::Push(std::vector<std::string>& lines, std::string line) const {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
}

std::vector<std::string> OutputLines::Add(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        partial_.append(bytes.substr(0, newline));
        // A CR at the end may be the first half of a CR LF: it is not counted.
        while (partial_.size() > longest_ + (!partial_.empty() && partial_.back() == '\r' ? 1 : 0)) {
            const std::size_t end = PieceEnd(partial_, longest_);
            lines.push_back(partial_.substr(0, end));
            partial_.erase(0, end);
        }
        if (newline == std::string_view::npos) break;
        Push(lines, std::move(partial_));
        partial_.clear();
        bytes.remove_prefix(newline + 1);
    }
    return lines;
}

std::vector<std::string> OutputLines::Finish() {
    std::vector<std::string> lines;
    if (!partial_.empty()) Push(lines, std::move(partial_));
    partial_.clear();
    return lines;
}
