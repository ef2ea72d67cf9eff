// The terminal reader held against a real terminal: libvterm, fed the same
// seeded random streams of text, SGR, CR, BS, TAB, EL and moves within a
// line. Each row must hold the same text, column by column, and every
// character the same colours and weight. Left out are libvterm's own
// faults: 17 or more SGR parameters crash it, large numbers wrap in it, and
// a wide character written over or erased by half stays in it, drawn one
// column wide (or the narrow one over it two, or its lone right half),
// where xterm erases it whole.
#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "terminal_lines.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 100;

// A stream in two spellings: the lines as this reader takes them (LF), and
// as the terminal does (CR LF, which starts its next row at its start).
struct Stream {
    std::string ours, theirs;
    bool restores = false;  // a saved cursor goes back only within one row of ours
    int lines = 0;
};

class StreamMaker {
public:
    explicit StreamMaker(unsigned seed) : random_(seed) {}

    Stream Make() {
        Stream stream;
        stream.lines = Pick(1, 4);
        for (int line = 0; line < stream.lines; ++line) {
            std::string text;
            // The terminal's saved cursor holds its row too: it is restored
            // only in the row it was saved in.
            bool saved = false;
            const int pieces = Pick(1, 24);
            for (int i = 0; i < pieces; ++i) text += Piece(saved, stream.restores);
            stream.ours += text + "\n";
            stream.theirs += text + "\r\n";
        }
        return stream;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string Number(int high) { return std::to_string(Pick(0, high)); }

    std::string Sgr() {
        static const int kCodes[] = {0,  1,  3,  4,  7,  22, 23, 24, 27, 30, 31, 32, 33, 34, 35, 36, 37,  39,  40,
                                     41, 42, 43, 44, 45, 46, 47, 49, 90, 91, 92, 93, 94, 95, 96, 97, 100, 101, 107};
        std::string sequence = "\x1b[";
        int parameters = 0;
        const int codes = Pick(0, 4);
        for (int i = 0; i < codes && parameters < 12; ++i) {
            if (i > 0) sequence += ';';
            const int kind = Pick(0, 9);
            if (kind == 0) {
                sequence += (Pick(0, 1) ? "38;5;" : "48;5;") + Number(255);
                parameters += 3;
            } else if (kind == 1) {
                sequence += (Pick(0, 1) ? "38;2;" : "48;2;") + Number(255) + ";" + Number(255) + ";" + Number(255);
                parameters += 5;
            } else {
                sequence += std::to_string(kCodes[Pick(0, std::size(kCodes) - 1)]);
                ++parameters;
            }
        }
        return sequence + "m";
    }

    std::string Text() {
        static const char* const kCharacters[] = {"a",
                                                  "b",
                                                  "x",
                                                  "Z",
                                                  "0",
                                                  "7",
                                                  " ",
                                                  "-",
                                                  "%",
                                                  "[",
                                                  "]",
                                                  ":",
                                                  "\xc3\xa9",      // é
                                                  "\xe6\x9b\xb2",  // 曲, two columns
                                                  "\xe2\x94\x80",  // ─
                                                  "e\xcc\x81"};    // e and a combining acute
        std::string text;
        const int length = Pick(1, 8);
        for (int i = 0; i < length; ++i) text += kCharacters[Pick(0, std::size(kCharacters) - 1)];
        return text;
    }

    std::string Piece(bool& saved, bool& restores) {
        switch (Pick(0, 13)) {
            case 0:
            case 1:
                return Sgr();
            case 2:
                return "\r";
            case 3:
                return "\b";
            case 4:
                return "\t";
            case 5:
                return "\x1b[" + std::string(Pick(0, 1) ? Number(2) : "") + "K";
            case 6:
                return "\x1b[" + Number(50) + "C";
            case 7:
                return "\x1b[" + Number(50) + "D";
            case 8:
                return "\x1b[" + Number(50) + "G";
            case 9:
                saved = true;
                return "\x1b"
                       "7";
            case 10:
                if (!saved)
                    return "\x1b"
                           "7";
                restores = true;
                return "\x1b"
                       "8";
            default:
                return Text();
        }
    }

    std::mt19937 random_;
};

struct VTermDeleter {
    void operator()(VTerm* terminal) const { vterm_free(terminal); }
};

// One printed character of a row: its bytes and style.
struct Drawn {
    std::string text;
    TerminalStyle style;
};

void AppendUtf8(std::string& text, std::uint32_t point) {
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

TerminalColour ColourOf(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return {};
    if (VTERM_COLOR_IS_INDEXED(&colour)) return {TerminalColour::Kind::Indexed, colour.indexed.idx};
    return {TerminalColour::Kind::Rgb, 0, colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

constexpr std::uint32_t kWide = 0x66F2;  // the streams' one wide character

// The rows libvterm drew, each as its characters, blanks as spaces, the
// blanks at its end dropped; `halfWritten` when one of its cells holds a
// character of another width than the cell's.
std::vector<std::vector<Drawn>> TheirRows(const std::string& bytes, int rows, bool& halfWritten) {
    std::unique_ptr<VTerm, VTermDeleter> terminal(vterm_new(kRows, kColumns));
    vterm_set_utf8(terminal.get(), 1);
    VTermScreen* screen = vterm_obtain_screen(terminal.get());
    vterm_screen_reset(screen, 1);
    vterm_input_write(terminal.get(), bytes.data(), bytes.size());
    std::vector<std::vector<Drawn>> drawn;
    for (int row = 0; row < rows; ++row) {
        std::vector<Drawn> cells;
        for (int column = 0; column < kColumns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, {row, column}, &cell);
            // A right half whose left one is gone is libvterm's too.
            if (cell.chars[0] == 0xFFFFFFFF || (cell.chars[0] == kWide) != (cell.width == 2)) halfWritten = true;
            Drawn one;
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
                AppendUtf8(one.text, cell.chars[i]);
            if (one.text.empty()) one.text = " ";
            one.style.foreground = ColourOf(cell.fg, true);
            one.style.background = ColourOf(cell.bg, false);
            one.style.bold = cell.attrs.bold;
            one.style.italic = cell.attrs.italic;
            one.style.underline = cell.attrs.underline != 0;
            one.style.inverse = cell.attrs.reverse;
            cells.push_back(one);
            if (cell.width == 2) ++column;
        }
        while (!cells.empty() && cells.back().text == " ") cells.pop_back();
        drawn.push_back(cells);
    }
    return drawn;
}

// Our lines, each as its characters (a base with its marks is one).
std::vector<std::vector<Drawn>> OurRows(const std::vector<StyledLine>& lines) {
    std::vector<std::vector<Drawn>> drawn;
    for (const StyledLine& line : lines) {
        std::vector<Drawn> cells;
        for (const StyledSpan& span : line) {
            for (std::size_t i = 0; i < span.text.size();) {
                std::size_t end = i + 1;
                while (end < span.text.size() && (static_cast<unsigned char>(span.text[end]) & 0xC0) == 0x80) ++end;
                const std::string character = span.text.substr(i, end - i);
                // U+0301 joins the character before it.
                if (character == "\xcc\x81" && !cells.empty())
                    cells.back().text += character;
                else
                    cells.push_back({character, span.style});
                i = end;
            }
        }
        while (!cells.empty() && cells.back().text == " ") cells.pop_back();
        drawn.push_back(cells);
    }
    return drawn;
}

std::string TextOf(const std::vector<Drawn>& row) {
    std::string text;
    for (const Drawn& cell : row) text += cell.text;
    return text;
}

std::string Escaped(const std::string& bytes) {
    std::string shown;
    for (const char c : bytes) {
        if (c == '\x1b')
            shown += "\\e";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\b')
            shown += "\\b";
        else if (c == '\t')
            shown += "\\t";
        else
            shown += c;
    }
    return shown;
}

TEST(TerminalPeerTest, RowsAsLibvtermDrawsThem) {
    constexpr int kStreams = 20000;
    StreamMaker maker(20261217);
    int compared = 0, failures = 0;
    for (int i = 0; i < kStreams && failures < 5; ++i) {
        const Stream stream = maker.Make();
        TerminalLines reader(kColumns);
        std::vector<StyledLine> lines = reader.Add(stream.ours);
        // A row wrapped: libvterm's saved cursor may go back to the row before.
        if (stream.restores && static_cast<int>(lines.size()) != stream.lines) continue;
        const auto ours = OurRows(lines);
        bool halfWritten = false;
        const auto theirs = TheirRows(stream.theirs, static_cast<int>(ours.size()), halfWritten);
        if (halfWritten) continue;
        ++compared;
        for (std::size_t row = 0; row < ours.size(); ++row) {
            if (TextOf(ours[row]) != TextOf(theirs[row])) {
                ADD_FAILURE() << "stream " << i << " \"" << Escaped(stream.ours) << "\", row " << row << ": ours \""
                              << TextOf(ours[row]) << "\", libvterm's \"" << TextOf(theirs[row]) << "\"";
                ++failures;
                break;
            }
            bool same = true;
            for (std::size_t column = 0; column < ours[row].size() && same; ++column) {
                if (ours[row][column].text == " ") continue;  // a blank's colour is no character's
                const TerminalStyle& a = ours[row][column].style;
                const TerminalStyle& b = theirs[row][column].style;
                same = a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
                       a.italic == b.italic && a.underline == b.underline && a.inverse == b.inverse;
                if (!same) {
                    ADD_FAILURE() << "stream " << i << " \"" << Escaped(stream.ours) << "\", row " << row
                                  << ", character " << column << " (" << ours[row][column].text
                                  << "): its style differs from libvterm's";
                    ++failures;
                }
            }
            if (!same) break;
        }
    }
    // Most streams are compared: few restore a cursor after a wrap, or write over half a wide character.
    RecordProperty("compared", compared);
    EXPECT_GT(compared, kStreams / 2);
}

}  // namespace
