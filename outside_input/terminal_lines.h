// One stream of a child's output read as a terminal draws one line of it:
// split into lines as its bytes arrive, each line a row of cells (columns)
// with their styles, as xterm draws them: SGR escape sequences (ESC [ … m)
// style the text that follows; a carriage return, backspace, tabs, cursor
// moves within the line and the saved cursor move over the row, so that a
// progress line is redrawn in place; wide characters take two columns and
// combining marks join their base; the DEC line-drawing set draws lines.
// Every other escape sequence and control character is dropped. Plain C++,
// so that it is fuzzed and tested without Qt.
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
    /// A line is a row of `longest` columns: what goes past its end goes
    /// on in the next line, as a terminal wraps it, so that a printer that
    /// never ends a line costs bounded memory.
    explicit TerminalLines(std::size_t longest);

    /// The lines that `bytes` completes. The style, and a sequence cut by
    /// the end of `bytes`, carry over to the next call.
    std::vector<StyledLine> Add(std::string_view bytes);
    /// The unfinished line at the end of the stream, if any.
    std::vector<StyledLine> Finish();

private:
    enum class State : std::uint8_t { Text, Escape, EscapeIntermediate, Csi, String, StringEscape };
    /// A character and the combining marks joined to it, at most this many bytes.
    static constexpr std::size_t kCellBytes = 15;
    struct Cell {
        char bytes[kCellBytes];
        std::uint8_t length = 0;  // 0: blank, never written or erased
        std::uint8_t width = 1;   // 2: a wide character, drawn over this cell and the next; 0: that next cell
        TerminalStyle style;
    };
    /// What a saved cursor holds, as xterm's DECSC saves it.
    struct SavedCursor {
        std::size_t column = 0;
        TerminalStyle style;
        bool lineDrawing[2] = {false, false};
        int shifted = 0;
    };

    void Take(char c, std::vector<StyledLine>& lines);
    void TakeText(char c, std::vector<StyledLine>& lines);
    bool TakeControl(char c, std::vector<StyledLine>& lines);
    bool TakeEscape(char c);
    void FlushPending(std::vector<StyledLine>& lines);
    void TakeCsi(char c);
    void EndCsi(char final);
    void ApplySgr();
    void TakeByte(char c, std::vector<StyledLine>& lines);
    void PutCharacter(const char* bytes, std::size_t length, int width, std::vector<StyledLine>& lines);
    void JoinMark(const char* bytes, std::size_t length);
    void ClearWide(std::size_t column);
    void MoveTo(std::size_t column, bool placed = false);
    /// ESC 7 and CSI s; ESC 8 and CSI u.
    void SaveCursor();
    void RestoreCursor();
    void EndLine(std::vector<StyledLine>& lines);

    std::size_t longest_;
    State state_ = State::Text;
    TerminalStyle style_;
    std::vector<Cell> cells_;
    std::size_t cursor_ = 0;  // a column
    bool atEnd_ = false;      // the last column is written: the next character wraps
    // The last character written, where a combining mark joins it.
    std::size_t lastColumn_ = 0;
    bool hasLast_ = false;
    // A UTF-8 character being read.
    char pending_[4] = {};
    std::uint8_t pendingLength_ = 0, pendingNeed_ = 0;
    // G0 and G1: the DEC line-drawing set or ASCII; which one is in use.
    bool lineDrawing_[2] = {false, false};
    int shifted_ = 0;
    char designating_ = 0;  // the intermediate of ESC ( or ESC ) being read
    SavedCursor saved_;
    // The CSI sequence being read: its parameters, bounded, and which of
    // them follow a ':' (the sub-parameters of a colour).
    std::vector<int> parameters_;
    std::vector<bool> subParameter_;
    bool csiPlain_ = true;  // no private marker, no intermediate byte
    bool tooLong_ = false;
};
