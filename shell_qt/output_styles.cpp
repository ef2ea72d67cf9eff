// Style keys of the output view and the formats they stand for.
#include "output_styles.h"

#include <QFont>

#include "view_colours.h"

namespace {

quint64 ColourBits(const TerminalColour& colour) {
    const quint64 value = colour.kind == TerminalColour::Kind::Rgb
                              ? (quint64{colour.red} << 16) | (quint64{colour.green} << 8) | colour.blue
                              : colour.index;
    return (static_cast<quint64>(colour.kind) << 24) | value;
}

TerminalColour ColourOf(quint64 bits) {
    TerminalColour colour;
    colour.kind = static_cast<TerminalColour::Kind>((bits >> 24) & 3);
    colour.index = static_cast<std::uint8_t>(bits & 0xff);
    colour.red = static_cast<std::uint8_t>((bits >> 16) & 0xff);
    colour.green = static_cast<std::uint8_t>((bits >> 8) & 0xff);
    colour.blue = static_cast<std::uint8_t>(bits & 0xff);
    return colour;
}

// Bits 0-25 the foreground, 26-51 the background, 52-56 the flags, 57 the
// stream, 58 and up the role.
constexpr quint64 kMask26 = (quint64{1} << 26) - 1;

TextRole RoleOf(StyleKey key) { return static_cast<TextRole>(key >> 58); }

TerminalStyle StyleOf(StyleKey key) {
    TerminalStyle style;
    style.foreground = ColourOf(key & kMask26);
    style.background = ColourOf((key >> 26) & kMask26);
    const quint64 flags = (key >> 52) & 31;
    style.bold = (flags & 1) != 0;
    style.faint = (flags & 2) != 0;
    style.italic = (flags & 4) != 0;
    style.underline = (flags & 8) != 0;
    style.inverse = (flags & 16) != 0;
    return style;
}

}  // namespace

StyleKey KeyOf(TextRole role, const TerminalStyle& style, bool errorStream) {
    const quint64 flags = (style.bold ? 1u : 0u) | (style.faint ? 2u : 0u) | (style.italic ? 4u : 0u) |
                          (style.underline ? 8u : 0u) | (style.inverse ? 16u : 0u);
    return ColourBits(style.foreground) | (ColourBits(style.background) << 26) | (flags << 52) |
           (quint64{errorStream} << 57) | (static_cast<quint64>(role) << 58);
}

QTextCharFormat FormatOf(StyleKey key, const QPalette& palette) {
    const ViewColours colours(palette.color(QPalette::Text), palette.color(QPalette::Base));
    QTextCharFormat format;
    switch (RoleOf(key)) {
        case TextRole::Heading:
            format.setForeground(colours.Text());
            format.setFontWeight(QFont::Bold);
            return format;
        case TextRole::Note:
            format.setForeground(colours.Note());
            return format;
        case TextRole::Done:
        case TextRole::Failed:
            format.setForeground(RoleOf(key) == TextRole::Done ? colours.Done() : colours.Failed());
            format.setFontWeight(QFont::Bold);
            return format;
        case TextRole::Span:
            break;
    }
    const TerminalStyle style = StyleOf(key);
    const bool errorStream = ((key >> 57) & 1) != 0;
    const ViewColours::Pair pair = colours.Of(style, errorStream ? colours.ErrorText() : colours.Text());
    format.setForeground(pair.foreground);
    if (pair.background.isValid()) format.setBackground(pair.background);
    if (style.bold) format.setFontWeight(QFont::Bold);
    if (style.italic) format.setFontItalic(true);
    if (style.underline) format.setFontUnderline(true);
    return format;
}
