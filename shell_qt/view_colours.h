// The colours of the output view, chosen against its actual background as
// terminals tune their palettes: every colour of text keeps a contrast of
// at least 4.5:1 (WCAG AA) with what it is drawn on, on light, dark and
// grey themes alike, worked out in the 8-bit colours that are drawn. A
// colour keeps its hue: a red stays a darker or lighter red. Where no
// shade of it reads on the view (a mid-grey one), the text gets a
// background of its own.
#pragma once

#include <QColor>

#include "terminal_lines.h"

/// WCAG's contrast ratio of two colours as drawn (8 bits a channel), 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

/// `colour`, or the shade of its hue nearest to it that keeps `least`
/// against `background`: darker (towards black) or lighter (brighter, then
/// paler), whichever way the background leaves more room. Greys go to
/// black or white.
QColor Readable(const QColor& colour, const QColor& background, double least = 4.5);

class ViewColours {
public:
    static constexpr double kLeastContrast = 4.5;
    /// Of what is no text (the focus frame), as WCAG asks of such marks.
    static constexpr double kLeastFrameContrast = 3.0;

    /// For a view whose text is `text` on `background` (its palette's).
    ViewColours(const QColor& text, const QColor& background) : text_(text), background_(background) {}

    /// The foreground and background text is drawn in; an invalid
    /// background is the view's own.
    struct Pair {
        QColor foreground, background;
    };

    QColor Text() const { return Readable(text_, background_); }
    QColor Note() const { return Readable(QColor(0x60, 0x60, 0x60), background_); }
    Pair Done() const { return Legible(QColor(0x10, 0x70, 0x10), QColor()); }
    Pair Failed() const { return Legible(QColor(0xc0, 0x00, 0x00), QColor()); }

    /// A span of `style`; `errorStream` for standard error's, whose
    /// default colour is red.
    Pair Of(const TerminalStyle& style, bool errorStream) const;

private:
    Pair Legible(const QColor& colour, const QColor& background) const;

    QColor text_, background_;
};
