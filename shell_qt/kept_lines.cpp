// One build's kept lines: appended, let go of from the front, packed.
#include "kept_lines.h"

#include <algorithm>
#include <cstring>

void KeptLines::Add(const StyledLine& line, bool errorStream) {
    for (const StyledSpan& span : line) {
        if (span.text.empty()) continue;
        const StyleKey key = KeyOf(TextRole::Span, span.style, errorStream);
        if (runs_.empty() || runs_.back().key != key) runs_.push_back({static_cast<std::uint32_t>(text_.size()), key});
        text_ += span.text;
    }
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void KeptLines::DropOldest(std::size_t count) {
    front_ += std::min(count, Count());
    // The text of the lines let go of is given back once it is as much as
    // what is kept: each byte is moved at most once more.
    if (front_ >= 64 && front_ * 2 >= ends_.size()) Compact();
}

void KeptLines::Compact() {
    const std::uint32_t start = static_cast<std::uint32_t>(StartOf(front_));
    text_.erase(0, start);
    ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(front_));
    for (std::uint32_t& end : ends_) end -= start;
    // The run in force at the new start stays, from 0.
    auto first = std::upper_bound(runs_.begin(), runs_.end(), start,
                                  [](std::uint32_t at, const Run& run) { return at < run.start; });
    if (first != runs_.begin()) --first;
    runs_.erase(runs_.begin(), first);
    for (Run& run : runs_) run.start = run.start > start ? run.start - start : 0;
    front_ = 0;
}

std::size_t KeptLines::Bytes() const {
    if (Packed()) return packedBytes_;
    return ends_.empty() ? 0 : ends_.back() - StartOf(front_);
}

void KeptLines::Get(std::size_t i, std::string& bytes, std::vector<Styled>& styles) const {
    const std::size_t line = front_ + i;
    const std::size_t start = StartOf(line), end = ends_[line];
    bytes.assign(text_, start, end - start);
    styles.clear();
    auto run =
        std::upper_bound(runs_.begin(), runs_.end(), start, [](std::size_t at, const Run& r) { return at < r.start; });
    if (run != runs_.begin()) --run;
    for (; run != runs_.end() && (run->start < end || styles.empty()); ++run)
        styles.push_back({run->start > start ? run->start - start : 0, run->key});
    if (!styles.empty()) styles.front().offset = 0;
}

// Packed, the lines are their text, each ended by a line feed, and each
// change of style an escape byte and its key: neither byte is ever in the
// text of a line, and the form packs far better than the offsets would.
constexpr char kLineEnd = '\n', kStyle = '\x1b';

void KeptLines::Pack() {
    if (Packed()) return;
    packedCount_ = Count();
    packedBytes_ = Bytes();
    QByteArray plain;
    plain.reserve(static_cast<qsizetype>(packedBytes_ + packedCount_ + runs_.size() * (1 + sizeof(StyleKey))));
    auto run = runs_.begin();
    for (std::size_t line = front_; line < ends_.size(); ++line) {
        for (std::size_t at = StartOf(line); at < ends_[line]; ++at) {
            for (; run != runs_.end() && run->start <= at; ++run) {
                if (std::next(run) != runs_.end() && std::next(run)->start <= at) continue;  // let go of with its lines
                plain += kStyle;
                plain.append(reinterpret_cast<const char*>(&run->key), sizeof(StyleKey));
            }
            const char c = text_[at];
            plain += c == kLineEnd || c == kStyle ? ' ' : c;
        }
        plain += kLineEnd;
    }
    // The fastest level: output text packs well at any.
    packed_ = qCompress(plain, 1);
    packed_.squeeze();  // made at the size of the worst case
    // Swapped away: a string moved from an empty one keeps its buffer.
    std::string().swap(text_);
    std::vector<std::uint32_t>().swap(ends_);
    std::vector<Run>().swap(runs_);
    front_ = 0;
}

KeptLines KeptLines::Unpacked() const {
    if (!Packed()) return *this;
    KeptLines lines;
    const QByteArray plain = qUncompress(packed_);
    lines.text_.reserve(packedBytes_);
    lines.ends_.reserve(packedCount_);
    for (qsizetype at = 0; at < plain.size(); ++at) {
        const char c = plain[at];
        if (c == kLineEnd) {
            lines.ends_.push_back(static_cast<std::uint32_t>(lines.text_.size()));
        } else if (c == kStyle && at + static_cast<qsizetype>(sizeof(StyleKey)) < plain.size()) {
            StyleKey key;
            std::memcpy(&key, plain.constData() + at + 1, sizeof key);
            lines.runs_.push_back({static_cast<std::uint32_t>(lines.text_.size()), key});
            at += sizeof key;
        } else {
            lines.text_ += c;
        }
    }
    return lines;
}
