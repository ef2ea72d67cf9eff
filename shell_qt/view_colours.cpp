// The output view's colours, chosen against its background.
#include "view_colours.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

QColor Mixed(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// xterm's sixteen colours.
const QColor kNamed[16] = {{0x00, 0x00, 0x00}, {0xcd, 0x00, 0x00}, {0x00, 0xcd, 0x00}, {0xcd, 0xcd, 0x00},
                           {0x00, 0x00, 0xee}, {0xcd, 0x00, 0xcd}, {0x00, 0xcd, 0xcd}, {0xe5, 0xe5, 0xe5},
                           {0x7f, 0x7f, 0x7f}, {0xff, 0x00, 0x00}, {0x00, 0xff, 0x00}, {0xff, 0xff, 0x00},
                           {0x5c, 0x5c, 0xff}, {0xff, 0x00, 0xff}, {0x00, 0xff, 0xff}, {0xff, 0xff, 0xff}};

QColor Indexed(int index) {
    if (index < 16) return kNamed[index];
    if (index < 232) {
        // The 6x6x6 cube.
        const int levels[] = {0, 95, 135, 175, 215, 255};
        const int i = index - 16;
        return QColor(levels[i / 36], levels[(i / 6) % 6], levels[i % 6]);
    }
    const int grey = 8 + (index - 232) * 10;
    return QColor(grey, grey, grey);
}

// A terminal colour as the view draws it, before it is made readable; an
// invalid colour for the default.
QColor Named(const TerminalColour& colour) {
    switch (colour.kind) {
        case TerminalColour::Kind::Indexed:
            return Indexed(colour.index);
        case TerminalColour::Kind::Rgb:
            return QColor(colour.red, colour.green, colour.blue);
        case TerminalColour::Kind::Default:
            break;
    }
    return QColor();
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& colour, const QColor& background) {
    if (ContrastRatio(colour, background) >= ViewColours::kLeastContrast) return colour;
    // Towards the end of the scale the background is furthest from: one of
    // them always reaches 4.5:1.
    const QColor end = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                                    : QColor(Qt::white);
    double low = 0, high = 1;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        (ContrastRatio(Mixed(colour, end, middle), background) >= ViewColours::kLeastContrast ? high : low) = middle;
    }
    return Mixed(colour, end, high);
}

ViewColours::Pair ViewColours::Of(const TerminalStyle& style, const QColor& fallback) const {
    QColor foreground = style.foreground.kind == TerminalColour::Kind::Default ? fallback : Named(style.foreground);
    QColor background = Named(style.background);
    if (style.inverse) {
        const QColor under = background.isValid() ? background : background_;
        background = foreground;
        foreground = under;
    }
    const QColor drawnOn = background.isValid() ? background : background_;
    if (style.faint) foreground = Mixed(foreground, drawnOn, 0.4);
    return {Readable(foreground, drawnOn), background};
}
