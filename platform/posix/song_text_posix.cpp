// Song text for Linux: as file(1) judges text (libmagic's table of text
// bytes), NUL and the control bytes 0x01-0x06, 0x0E-0x19 and 0x1C-0x1F are
// in no text; tab, the line ends, form feed and escape are, and so is 0x1A,
// the end-of-file mark that CP/M and DOS editors leave. Bytes of 0x80 and
// above are Shift-JIS or UTF-8 text.
#include "byte_block.h"
#include "song_text.h"

namespace {

// 0x00-0x06, 0x0E-0x19, 0x1C-0x1F: each byte of the result 0xFF or 0.
ByteBlock NoText(ByteBlock bytes) {
    const ByteBlock low = bytes <= 0x06;
    const ByteBlock middle = static_cast<ByteBlock>(bytes - 0x0E) <= 0x19 - 0x0E;
    const ByteBlock high = static_cast<ByteBlock>(bytes - 0x1C) <= 0x1F - 0x1C;
    return low | middle | high;
}

constexpr bool IsNoText(unsigned char byte) {
    return byte <= 0x06 || (byte >= 0x0E && byte <= 0x19) || (byte >= 0x1C && byte <= 0x1F);
}

// Sixteen blocks are judged together: a song holds no such byte, and the
// scan stops only once, at the end.
constexpr std::size_t kRun = 16 * kByteBlock;

}  // namespace

std::size_t FirstNonTextByte(std::string_view content) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    std::size_t from = 0;
    for (; from + kRun <= content.size(); from += kRun) {
        ByteBlock any{};
        for (std::size_t i = 0; i < kRun; i += kByteBlock) any |= NoText(LoadBlock(bytes + from + i));
        if (AnySet(any)) break;
    }
    for (std::size_t i = from; i < content.size(); ++i)
        if (IsNoText(bytes[i])) return i;
    return std::string_view::npos;
}
