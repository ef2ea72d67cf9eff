// The formats of the output view's style keys.
#include "output_styles.h"

#include <QFont>

#include "view_colours.h"

// The colours are worked out from the palette's text and base colours, so a format holds for that
// palette alone. Headings, notes and closing lines return from the switch; just spans of output go
// on to the terminal style below.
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
        case TextRole::Failed: {
            const ViewColours::Pair pair = RoleOf(key) == TextRole::Done ? colours.Done() : colours.Failed();
            format.setForeground(pair.foreground);
            // An invalid background means the pair has none; it is then left unset, so that the
            // view's own shows through.
            if (pair.background.isValid()) format.setBackground(pair.background);
            format.setFontWeight(QFont::Bold);
            return format;
        }
        case TextRole::Span:
            break;
    }
    const TerminalStyle style = StyleOf(key);
    // The pair depends on the stream as well as on the style, so both are read from the key.
    const ViewColours::Pair pair = colours.Of(style, ErrorStreamOf(key));
    format.setForeground(pair.foreground);
    if (pair.background.isValid()) format.setBackground(pair.background);
    if (style.bold) format.setFontWeight(QFont::Bold);
    if (style.italic) format.setFontItalic(true);
    if (style.underline) format.setFontUnderline(true);
    return format;
}
