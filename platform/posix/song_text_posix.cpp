// Song text for Linux: as file(1) judges text (libmagic's table of text
// bytes), NUL and the control bytes 0x01-0x06, 0x0E-0x19 and 0x1C-0x1F are
// in no text; tab, the line ends, form feed and escape are, and so is 0x1A,
// the end-of-file mark that CP/M and DOS editors leave. Bytes of 0x80 and
// above are Shift-JIS or UTF-8 text.
#include <cstdint>
#include <cstring>

#include "byte_block.h"
#include "song_text.h"

namespace {

constexpr bool IsNoText(unsigned char byte) {
    return byte <= 0x06 || (byte >= 0x0E && byte <= 0x19) || (byte >= 0x1C && byte <= 0x1F);
}

// Sixteen blocks are judged together: a song holds no such byte, and the
// scan stops only once, at the end.
constexpr std::size_t kRun = 16 * kByteBlock;

// Whether any of the kRun bytes at `bytes` is no text.
bool AnyNoText(const unsigned char* bytes) {
    ByteBlock any{};
    for (std::size_t i = 0; i < kRun; i += kByteBlock) {
        ByteBlock block;
        std::memcpy(&block, bytes + i, sizeof block);
        // 0x00-0x06, 0x0E-0x19, 0x1C-0x1F, each without a branch.
        any |= (block <= 0x06) | (static_cast<ByteBlock>(block - 0x0E) <= 0x19 - 0x0E) |
               (static_cast<ByteBlock>(block - 0x1C) <= 0x1F - 0x1C);
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &any, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace

std::size_t FirstNonTextByte(std::string_view content) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    std::size_t from = 0;
    while (from + kRun <= content.size() && !AnyNoText(bytes + from)) from += kRun;
    for (std::size_t i = from; i < content.size(); ++i)
        if (IsNoText(bytes[i])) return i;
    return std::string_view::npos;
}
