// The output view's colours, chosen against its background.
#include "view_colours.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Standard error's lines that bring no colour of their own.
const QColor kErrorRed(0xa0, 0x10, 0x10);
// Below these (HSV, 0 to 1) a colour reads as black or grey, not as its hue.
constexpr double kLeastValue = 0.35;
constexpr double kLeastSaturation = 0.3;

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Of the colour as drawn: its 8-bit channels, not the 16 bits a theme's
// colour may hold.
double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.red()) + 0.7152 * Linear(colour.green()) + 0.0722 * Linear(colour.blue());
}

int Channel(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); }

QColor Mixed(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) { return Channel(a + (b - a) * share); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

QColor Scaled(const QColor& colour, double factor) {
    return QColor(Channel(colour.red() * factor), Channel(colour.green() * factor), Channel(colour.blue() * factor));
}

// The least share of a way (0 to 1) at which `reads` holds: it holds at
// the way's end, and from wherever it begins to hold on.
double LeastShare(const std::function<bool(double)>& reads) {
    double low = 0, high = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        (reads(middle) ? high : low) = middle;
    }
    return high;
}

// The first colour along `path` (its luminance rising or falling all the
// way) that keeps `least` against `background`.
QColor FirstReadable(const std::function<QColor(double)>& path, const QColor& background, double least) {
    return path(LeastShare([&](double share) { return ContrastRatio(path(share), background) >= least; }));
}

bool Chromatic(const QColor& colour) { return colour.hsvSaturationF() >= kLeastSaturation; }

bool ReadsAsItsHue(const QColor& colour) {
    return colour.valueF() >= kLeastValue && colour.hsvSaturationF() >= kLeastSaturation;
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

QColor Readable(const QColor& colour, const QColor& background, double least) {
    const QColor drawn(colour.red(), colour.green(), colour.blue());
    if (ContrastRatio(drawn, background) >= least) return drawn;
    // One end of the scale always reaches 4.5:1: the one the background
    // lies further from.
    if (ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background))
        return FirstReadable([&](double share) { return Scaled(drawn, 1 - share); }, background, least);
    // Lighter: as bright as the hue goes first, which keeps it as vivid as
    // it was; then paler, towards white.
    const int brightest = std::max({drawn.red(), drawn.green(), drawn.blue()});
    const QColor bright = brightest == 0 ? drawn : Scaled(drawn, 255.0 / brightest);
    return FirstReadable(
        [&](double share) {
            return share < 0.5 ? Mixed(drawn, bright, share * 2) : Mixed(bright, Qt::white, share * 2 - 1);
        },
        background, least);
}

ViewColours::Pair ViewColours::Legible(const QColor& colour, const QColor& background) const {
    const QColor on = background.isValid() ? background : background_;
    const QColor readable = Readable(colour, on);
    if (!Chromatic(colour) || ReadsAsItsHue(readable)) return {readable, background};
    // No shade of the hue reads on this background (a mid grey): the text
    // keeps its colour on a background of its own, the view's made lighter
    // or darker, whichever the colour stands out from more.
    const QColor drawn(colour.red(), colour.green(), colour.blue());
    const QColor end =
        ContrastRatio(drawn, Qt::white) >= ContrastRatio(drawn, Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    const double share =
        LeastShare([&](double part) { return ContrastRatio(drawn, Mixed(on, end, part)) >= kLeastContrast; });
    return {drawn, Mixed(on, end, share)};
}

ViewColours::Pair ViewColours::Of(const TerminalStyle& style, bool errorStream) const {
    const QColor fallback = errorStream ? kErrorRed : text_;
    QColor foreground = style.foreground.kind == TerminalColour::Kind::Default ? fallback : Named(style.foreground);
    QColor background = Named(style.background);
    if (style.inverse) {
        const QColor under = background.isValid() ? background : background_;
        background = foreground;
        foreground = under;
    }
    const QColor drawnOn = background.isValid() ? background : background_;
    if (style.faint) foreground = Mixed(foreground, drawnOn, 0.4);
    return Legible(foreground, background);
}
