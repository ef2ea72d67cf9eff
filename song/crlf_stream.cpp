// The rewrite's line ends, piece by piece.
#include "crlf_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_block.h"

namespace {

// An LF goes in after every CR that no LF follows, a CR in front of every
// LF that no CR comes before: then each line ends with CR LF, and a CR LF
// already there stays one line end.
bool PairStays(char before, char after) { return (before == '\r') == (after == '\n'); }

bool IsLineEnd(char byte) { return byte == '\r' || byte == '\n'; }

// The bytes at [at, end) to `out` with CR LF for each line end. A run of
// bytes up to the next line end is copied a block at a time (the room has a
// block to spare) rather than byte by byte. The end written to.
char* LineEndsToCrLf(const char* at, const char* end, char* out) {
    while (at < end) {
        if (end - at >= static_cast<std::ptrdiff_t>(kByteBlock)) {
            std::memcpy(out, at, kByteBlock);
            const std::size_t run = FirstOfTwo(at, '\r', '\n');
            out += run;
            at += run;
            if (run == kByteBlock) continue;
        } else {
            while (at < end && !IsLineEnd(*at)) *out++ = *at++;
            if (at == end) break;
        }
        // An LF here is a lone one: a CR takes its own LF along.
        *out++ = '\r';
        if (*at++ == '\r') {
            // The last byte of the piece: the next piece, or the end, gives
            // its LF.
            if (at == end) break;
            if (*at == '\n') ++at;
        }
        *out++ = '\n';
    }
    return out;
}

// The same for bytes that hold no CR, as long as they hold none: a CR in
// front of every LF. The text goes a block at a time, each block's LFs
// found at once, and each stretch up to the next LF copied as one block
// (the room has a block to spare): the next block's place never waits on
// where this one's LFs were. Stops at a block with a CR, and short of the
// end, where a stretch's copy would read past it.
void LfToCrLf(const char*& at, const char* end, char*& out) {
    while (end - at >= static_cast<std::ptrdiff_t>(2 * kByteBlock) && MaskOf(at, '\r') == 0) {
        const char* from = at;
        for (std::uint32_t lfs = MaskOf(at, '\n'); lfs != 0; lfs &= lfs - 1) {
            const char* const lf = at + __builtin_ctz(lfs);
            std::memcpy(out, from, kByteBlock);
            out += lf - from;
            *out++ = '\r';
            from = lf;
        }
        std::memcpy(out, from, kByteBlock);
        at += kByteBlock;
        out += at - from;
    }
}

// `piece` with its line ends made CR LF, after a text that ended with
// `last`, in `room`.
std::string_view Changed(std::string_view piece, char last, char* room) {
    char* out = room;
    const char* at = piece.data();
    const char* const end = at + piece.size();
    // A CR that ended the last piece: its LF, or one of our own.
    if (last == '\r') {
        *out++ = '\n';
        if (*at == '\n') ++at;
    }
    // Text in LF alone, the usual case of a change, goes the shorter way.
    LfToCrLf(at, end, out);
    out = LineEndsToCrLf(at, end, out);
    return std::string_view(room, static_cast<std::size_t>(out - room));
}

}  // namespace

// Each byte of a piece may gain one before it; a block copied whole may
// reach one block past the changed text.
std::size_t CrLfStream::RoomFor(std::size_t size) { return 2 * size + kByteBlock; }

std::string_view CrLfStream::Put(std::string_view piece, char* room) {
    if (piece.empty()) return piece;
    const std::string_view out = Stays(piece) ? piece : Changed(piece, begun_ ? last_ : '\0', room);
    last_ = piece.back();
    begun_ = true;
    return out;
}

std::string_view CrLfStream::End() {
    if (!begun_) return {};
    begun_ = false;
    if (last_ == '\r') return "\n";
    if (last_ != '\n') return "\r\n";
    return {};
}

bool CrLfStream::Stays(std::string_view piece) const {
    // The CR LF pairs are the same bytes in and out. A CR at the piece's end
    // waits for the next piece's first byte, where it is looked at again.
    if (!PairStays(begun_ ? last_ : '\0', piece.front())) return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    const std::size_t pairs = piece.size() - 1;
    // No early exit within a stretch: so the loop compiles to vector
    // instructions, and runs through a piece that stays (the usual case) at
    // the speed of memory; one that changes is seen in its first stretch.
    constexpr std::size_t kStretch = 512;
    for (std::size_t from = 0; from < pairs; from += kStretch) {
        const std::size_t to = std::min(pairs, from + kStretch);
        unsigned char differs = 0;
        for (std::size_t i = from; i < to; ++i) differs |= (bytes[i] == '\r') ^ (bytes[i + 1] == '\n');
        if (differs != 0) return false;
    }
    return true;
}
