// One stream of a child's output read as a terminal shows it: split into
// lines as its bytes arrive, its SGR escape sequences (ESC [ … m) turned
// into the style of the text that follows, every other escape sequence and
// control character dropped, a carriage return starting the line over as a
// progress line does. Plain C++, so that it is fuzzed and tested without Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A colour as a terminal program names it.
struct TerminalColour {
    enum class Kind : std::uint8_t { Default, Indexed, Rgb };
    Kind kind = Kind::Default;
    std::uint8_t index = 0;  // Indexed: 0-7 the named colours, 8-15 their bright forms, then the 256-colour cube
    std::uint8_t red = 0, green = 0, blue = 0;  // Rgb
    bool operator==(const TerminalColour&) const = default;
};

struct TerminalStyle {
    TerminalColour foreground, background;
    bool bold = false, faint = false, italic = false, underline = false, inverse = false;
    bool operator==(const TerminalStyle&) const = default;
};

/// Text in one style; the bytes are the stream's own, with no control byte
/// but tab.
struct StyledSpan {
    std::string text;
    TerminalStyle style;
};
using StyledLine = std::vector<StyledSpan>;

/// The whole text of a line, without its styles.
std::string PlainText(const StyledLine& line);

class TerminalLines {
public:
    /// A line longer than `longest` characters is shown in pieces of that
    /// many, so that a printer that never ends a line costs bounded memory.
    explicit TerminalLines(std::size_t longest) : longest_(longest) {}

    /// The lines that `bytes` completes. The style, and a sequence cut by
    /// the end of `bytes`, carry over to the next call.
    std::vector<StyledLine> Add(std::string_view bytes);
    /// The unfinished line at the end of the stream, if any.
    std::vector<StyledLine> Finish();

private:
    enum class State : std::uint8_t { Text, Escape, EscapeIntermediate, Csi, String, StringEscape };
    struct Cell {
        char bytes[4];
        std::uint8_t length;
        TerminalStyle style;
    };

    void Take(char c, std::vector<StyledLine>& lines);
    void TakeText(char c, std::vector<StyledLine>& lines);
    void TakeCsi(char c);
    void EndCsi(char final);
    void ApplySgr();
    void Put(char c, std::vector<StyledLine>& lines);
    void EndLine(std::vector<StyledLine>& lines);

    std::size_t longest_;
    State state_ = State::Text;
    TerminalStyle style_;
    std::vector<Cell> cells_;
    std::size_t cursor_ = 0;
    // The CSI sequence being read: its parameters, bounded.
    std::vector<int> parameters_;
    bool csiPlain_ = true;  // no private marker, no intermediate byte
    bool tooLong_ = false;
};
