// The colours of the output view, chosen against its actual background as
// terminals tune their palettes: every colour of text keeps a contrast of
// at least 4.5:1 (WCAG AA) with what it is drawn on, on light and dark
// themes alike.
#pragma once

#include <QColor>

#include "terminal_lines.h"

/// WCAG's contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

/// `colour`, or the nearest colour towards black or white (whichever lies
/// further from `background`) that keeps 4.5:1 against it.
QColor Readable(const QColor& colour, const QColor& background);

class ViewColours {
public:
    static constexpr double kLeastContrast = 4.5;

    /// For a view whose text is `text` on `background` (its palette's).
    ViewColours(const QColor& text, const QColor& background) : text_(text), background_(background) {}

    QColor Text() const { return Readable(text_, background_); }
    /// Standard error's lines that bring no colour of their own.
    QColor ErrorText() const { return Readable(QColor(0xa0, 0x10, 0x10), background_); }
    QColor Done() const { return Readable(QColor(0x10, 0x70, 0x10), background_); }
    QColor Failed() const { return Readable(QColor(0xc0, 0x00, 0x00), background_); }
    QColor Note() const { return Readable(QColor(0x60, 0x60, 0x60), background_); }

    /// The foreground and background a span of `style` is drawn in; an
    /// invalid background is the view's own. `fallback` stands for the
    /// default foreground (the text's, or the error stream's red).
    struct Pair {
        QColor foreground, background;
    };
    Pair Of(const TerminalStyle& style, const QColor& fallback) const;

private:
    QColor text_, background_;
};
