// The rewrite's line ends, piece by piece.
#include "crlf_stream.h"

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

// The same for bytes that hold no CR: a CR in front of every LF.
char* LfToCrLf(const char* at, const char* end, char* out) {
    while (end - at >= static_cast<std::ptrdiff_t>(kByteBlock)) {
        std::memcpy(out, at, kByteBlock);
        const std::size_t run = FirstOf(at, '\n');
        if (run == kByteBlock) {
            out += run;
            at += run;
            continue;
        }
        out += run;
        *out++ = '\r';
        *out++ = '\n';
        at += run + 1;
    }
    for (; at < end; ++at) {
        if (*at == '\n') *out++ = '\r';
        *out++ = *at;
    }
    return out;
}

}  // namespace

// Each byte of a piece may gain one before it; a block copied whole may
// reach one block past the changed text.
CrLfStream::CrLfStream(std::size_t pieceSize) { changed_.resize(2 * pieceSize + kByteBlock); }

bool CrLfStream::Stays(std::string_view piece) const {
    // The CR LF pairs are the same bytes in and out. A CR at the piece's end
    // waits for the next piece's first byte, where it is looked at again.
    if (!PairStays(last_, piece.front())) return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    const std::size_t pairs = piece.size() - 1;
    // No early exit: so the loop compiles to vector instructions, and runs
    // through a piece that stays (the usual case) at the speed of memory.
    unsigned char differs = 0;
    for (std::size_t i = 0; i < pairs; ++i) differs |= (bytes[i] == '\r') ^ (bytes[i + 1] == '\n');
    return differs == 0;
}

std::string_view CrLfStream::Changed(std::string_view piece) {
    char* out = changed_.data();
    const char* at = piece.data();
    const char* const end = at + piece.size();
    // A CR that ended the last piece: its LF, or one of our own.
    if (last_ == '\r') {
        *out++ = '\n';
        if (*at == '\n') ++at;
    }
    // Text in LF alone, the usual case of a change, goes the shorter way.
    if (std::memchr(at, '\r', static_cast<std::size_t>(end - at)) == nullptr) {
        out = LfToCrLf(at, end, out);
    } else {
        out = LineEndsToCrLf(at, end, out);
    }
    return std::string_view(changed_.data(), static_cast<std::size_t>(out - changed_.data()));
}
