// Style keys: a role, a terminal style and a stream in 64 bits.
#include "style_key.h"

namespace {

// Bits 0-25 the foreground, 26-51 the background, 52-56 the flags, 57 the
// stream, 58 and up the role.
constexpr std::uint64_t kMask26 = (std::uint64_t{1} << 26) - 1;

// Packs a colour into 26 bits: the kind in 24-25, the value below. An Rgb of 0x12, 0x34, 0x56 has
// the value 0x123456; the other kinds keep only the index, so their red, green and blue do not
// reach the key.
std::uint64_t ColourBits(const TerminalColour& colour) {
    const std::uint64_t value =
        colour.kind == TerminalColour::Kind::Rgb
            ? (std::uint64_t{colour.red} << 16) | (std::uint64_t{colour.green} << 8) | colour.blue
            : colour.index;
    return (static_cast<std::uint64_t>(colour.kind) << 24) | value;
}

TerminalColour ColourOf(std::uint64_t bits) {
    TerminalColour colour;
    colour.kind = static_cast<TerminalColour::Kind>((bits >> 24) & 3);
    if (colour.kind == TerminalColour::Kind::Rgb) {
        colour.red = static_cast<std::uint8_t>((bits >> 16) & 0xff);
        colour.green = static_cast<std::uint8_t>((bits >> 8) & 0xff);
        colour.blue = static_cast<std::uint8_t>(bits & 0xff);
    } else {
        colour.index = static_cast<std::uint8_t>(bits & 0xff);
    }
    return colour;
}

}  // namespace

StyleKey KeyOf(TextRole role, const TerminalStyle& style, bool errorStream) {
    // Bold with italic is 1 + 4 = 5. StyleOf tests the same bits, so both must change together.
    const std::uint64_t flags = (style.bold ? 1u : 0u) | (style.faint ? 2u : 0u) | (style.italic ? 4u : 0u) |
                                (style.underline ? 8u : 0u) | (style.inverse ? 16u : 0u);
    // The fields do not overlap, so OR joins them. The role has the six bits from 58 up: a value
    // above 63 would lose its high bits.
    return ColourBits(style.foreground) | (ColourBits(style.background) << 26) | (flags << 52) |
           (std::uint64_t{errorStream} << 57) | (static_cast<std::uint64_t>(role) << 58);
}

// Nothing lies above the role, so no mask is needed.
TextRole RoleOf(StyleKey key) { return static_cast<TextRole>(key >> 58); }

bool ErrorStreamOf(StyleKey key) { return ((key >> 57) & 1) != 0; }

TerminalStyle StyleOf(StyleKey key) {
    TerminalStyle style;
    style.foreground = ColourOf(key & kMask26);
    style.background = ColourOf((key >> 26) & kMask26);
    // 31 keeps the five flag bits and drops the stream and role above them.
    const std::uint64_t flags = (key >> 52) & 31;
    style.bold = (flags & 1) != 0;
    style.faint = (flags & 2) != 0;
    style.italic = (flags & 4) != 0;
    style.underline = (flags & 8) != 0;
    style.inverse = (flags & 16) != 0;
    return style;
}
