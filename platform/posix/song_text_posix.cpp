// Song text for Linux: as file(1) judges text (libmagic's table of text
// bytes), NUL and the control bytes 0x01-0x06, 0x0E-0x19 and 0x1C-0x1F are
// in no text; tab, the line ends, form feed and escape are, and so is 0x1A,
// the end-of-file mark that CP/M and DOS editors leave. Bytes of 0x80 and
// above are Shift-JIS or UTF-8 text.
#include "song_text.h"

namespace {

constexpr bool IsNoText(unsigned char byte) {
    return byte == 0x00 || (byte >= 0x01 && byte <= 0x06) || (byte >= 0x0E && byte <= 0x19) ||
           (byte >= 0x1C && byte <= 0x1F);
}

}  // namespace

std::size_t FirstNonTextByte(std::string_view content) {
    for (std::size_t i = 0; i < content.size(); ++i)
        if (IsNoText(static_cast<unsigned char>(content[i]))) return i;
    return std::string_view::npos;
}
