// One build's kept lines: appended, let go of from the front, packed with
// zlib.
#include "kept_lines.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Packed, lines are their text, each ended by a line feed, and each change
// of style an escape byte and its key: neither byte is ever in the text of
// a line, and the form packs far better than offsets would.
constexpr char kLineEnd = '\n', kStyle = '\x1b';
constexpr char kMarks[] = "\n\x1b";
constexpr std::size_t kRecentKept = 4;
// zlib's fastest level with a small window: a build's lines are tens of
// kilobytes, and a small window costs little memory to set up for each.
constexpr int kLevel = 1, kWindowBits = 12, kMemoryLevel = 4;

std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

// Empty when zlib could not pack (no memory for it, for zlib or for the
// packed text): nothing is thrown, since packing and unpacking run in the
// window's event handlers.
std::string Deflated(const std::string& plain) {
    z_stream stream{};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string packed;
    try {
        packed.resize(deflateBound(&stream, static_cast<uLong>(plain.size())));
    } catch (const std::bad_alloc&) {
        deflateEnd(&stream);
        return {};
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return {};
    packed.shrink_to_fit();
    return packed;
}

std::string Inflated(const std::string& packed) {
    z_stream stream{};
    if (inflateInit2(&stream, kWindowBits) != Z_OK) return {};
    std::string plain;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        plain.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return plain;
}

}  // namespace

void KeptLines::Plain::Add(const StyledLine& line, bool errorStream) {
    for (const StyledSpan& span : line) {
        if (span.text.empty()) continue;
        const StyleKey key = KeyOf(TextRole::Span, span.style, errorStream);
        if (runs_.empty() || runs_.back().key != key) runs_.push_back({static_cast<std::uint32_t>(text_.size()), key});
        const std::size_t at = text_.size();
        text_ += span.text;
        // The two bytes that mark the packed form are never a line's.
        for (std::size_t bad = text_.find_first_of(kMarks, at); bad != std::string::npos;
             bad = text_.find_first_of(kMarks, bad + 1))
            text_[bad] = ' ';
    }
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void KeptLines::Plain::DropOldest(std::size_t count) {
    front_ += std::min(count, Count());
    // The text of the lines let go of is given back once it is as much as
    // what is kept: each byte is moved at most once more.
    if (front_ >= 64 && front_ * 2 >= ends_.size()) Compact();
}

void KeptLines::Plain::Compact() {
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

void KeptLines::Plain::Get(std::size_t i, std::string& bytes, std::vector<Styled>& styles) const {
    const std::size_t line = front_ + i;
    bytes.clear();
    styles.clear();
    if (line >= ends_.size() || ends_[line] > text_.size()) return;  // lines that did not unpack
    const std::size_t start = StartOf(line), end = ends_[line];
    if (start == end) return;  // an empty line has no style
    bytes.assign(text_, start, end - start);
    auto run =
        std::upper_bound(runs_.begin(), runs_.end(), start, [](std::size_t at, const Run& r) { return at < r.start; });
    if (run != runs_.begin()) --run;
    for (; run != runs_.end() && run->start < end; ++run)
        styles.push_back({run->start > start ? run->start - start : 0, run->key});
    if (!styles.empty()) styles.front().offset = 0;
}

void KeptLines::Plain::Release() {
    // Swapped away: a string moved from an empty one keeps its buffer.
    std::string().swap(text_);
    std::vector<std::uint32_t>().swap(ends_);
    std::vector<Run>().swap(runs_);
    front_ = 0;
}

std::string KeptLines::Plain::Packed() const {
    std::string plain;
    plain.reserve(Bytes() + Count() + runs_.size() * (1 + sizeof(StyleKey)));
    auto run = runs_.begin();
    for (std::size_t line = front_; line < ends_.size(); ++line) {
        for (std::size_t at = StartOf(line); at < ends_[line]; ++at) {
            // The last run begun by this byte: the one in force before the
            // first kept line is begun there too.
            for (; run != runs_.end() && run->start <= at; ++run) {
                if (std::next(run) != runs_.end() && std::next(run)->start <= at) continue;
                plain += kStyle;
                plain.append(reinterpret_cast<const char*>(&run->key), sizeof(StyleKey));
            }
            plain += text_[at];
        }
        plain += kLineEnd;
    }
    return Deflated(plain);
}

KeptLines::Plain KeptLines::Plain::Unpacked(const std::string& packed) {
    const std::string plain = Inflated(packed);
    Plain lines;
    for (std::size_t at = 0; at < plain.size(); ++at) {
        const char c = plain[at];
        if (c == kLineEnd) {
            lines.ends_.push_back(static_cast<std::uint32_t>(lines.text_.size()));
        } else if (c == kStyle && at + sizeof(StyleKey) < plain.size()) {
            StyleKey key;
            std::memcpy(&key, plain.data() + at + 1, sizeof key);
            lines.runs_.push_back({static_cast<std::uint32_t>(lines.text_.size()), key});
            at += sizeof key;
        } else {
            lines.text_ += c;
        }
    }
    return lines;
}

const KeptLines::Plain& KeptLines::Recent::Of(std::uint64_t serial, const std::string& packed) {
    const auto found =
        std::find_if(unpacked_.begin(), unpacked_.end(), [&](const auto& b) { return b.first == serial; });
    if (found != unpacked_.end()) {
        std::rotate(unpacked_.begin(), found, found + 1);
    } else {
        if (unpacked_.size() == kRecentKept) unpacked_.pop_back();
        unpacked_.emplace(unpacked_.begin(), serial, std::make_shared<const Plain>(Plain::Unpacked(packed)));
    }
    return *unpacked_.front().second;
}

void KeptLines::Recent::Forget(std::uint64_t serial) {
    std::erase_if(unpacked_, [&](const auto& b) { return b.first == serial; });
}

KeptLines::~KeptLines() {
    if (recent_ != nullptr && serial_ != 0) recent_->Forget(serial_);
}

void KeptLines::Add(const StyledLine& line, bool errorStream) {
    if (packed_.empty()) plain_.Add(line, errorStream);
}

void KeptLines::DropOldest(std::size_t count) {
    if (packed_.empty()) plain_.DropOldest(count);
}

void KeptLines::Pack() {
    if (!packed_.empty() || plain_.Count() == 0) return;
    packed_ = plain_.Packed();
    if (packed_.empty()) return;  // not packed: kept as they are
    packedCount_ = plain_.Count();
    packedBytes_ = plain_.Bytes();
    serial_ = NextSerial();
    plain_.Release();
}

void KeptLines::Get(std::size_t i, std::string& bytes, std::vector<Styled>& styles) const {
    if (packed_.empty()) return plain_.Get(i, bytes, styles);
    if (recent_ != nullptr) return recent_->Of(serial_, packed_).Get(i, bytes, styles);
    Plain::Unpacked(packed_).Get(i, bytes, styles);
}
