// A child's output read as a terminal shows it: lines, pieces of long ones,
// escape sequences, carriage returns, however the bytes arrive.
#include "terminal_lines.h"

#include <gtest/gtest.h>

namespace {

// Runs reads through one TerminalLines and collects the styled lines from its Add calls and then
// from Finish, which must come last to release an unended line. Shown turns such a line into text
// with its colours and attributes as short tags, so a table row can state bytes and expected
// result as plain strings. The table test feeds each row whole and then in two reads, which
// exercises sequences and characters cut in the middle. The last test checks that separate
// TerminalLines objects share no style.
std::vector<StyledLine> LinesOf(const std::vector<std::string>& reads, std::size_t longest = 1024) {
    TerminalLines terminal(longest);
    std::vector<StyledLine> all;
    for (const std::string& read : reads) {
        const std::vector<StyledLine> got = terminal.Add(read);
        all.insert(all.end(), got.begin(), got.end());
    }
    const std::vector<StyledLine> rest = terminal.Finish();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// Drops the styles, for checks where only the text matters.
std::vector<std::string> TextsOf(const std::vector<StyledLine>& lines) {
    std::vector<std::string> texts;
    for (const StyledLine& line : lines) texts.push_back(PlainText(line));
    return texts;
}

// A line as "text" with each styled span written "<style>text", the style
// as its set parts: f3 / F200 / r1,2,3 foreground, b… background, and
// B(old) D(faint) I(talic) U(nderline) V(inverse).
std::string ColourText(const TerminalColour& colour, char named, char indexed, char rgb) {
    // A default colour gives an empty string, so it adds nothing to the tag.
    switch (colour.kind) {
        case TerminalColour::Kind::Indexed:
            // Indexes 0 to 15 take the lower-case letter and the rest the other one: foreground 1
            // is "f1", 196 is "F196". The bright codes count from 8, so "\x1b[97m" shows as "f15".
            return colour.index < 16 ? named + std::to_string(colour.index) : indexed + std::to_string(colour.index);
        case TerminalColour::Kind::Rgb:
            return rgb + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
                   std::to_string(colour.blue);
        case TerminalColour::Kind::Default:
            break;
    }
    return "";
}

std::string Shown(const StyledLine& line) {
    std::string shown;
    for (const StyledSpan& span : line) {
        const TerminalStyle& s = span.style;
        // The order is fixed and expected strings must follow it: foreground, background, then B,
        // D, I, U, V, as in "<f1b2BDIUV>". The parentheses are needed because ?: binds more
        // loosely than +.
        std::string style = ColourText(s.foreground, 'f', 'F', 'r') + ColourText(s.background, 'b', 'K', 'g') +
                            (s.bold ? "B" : "") + (s.faint ? "D" : "") + (s.italic ? "I" : "") +
                            (s.underline ? "U" : "") + (s.inverse ? "V" : "");
        // A span with no style set gets no tag, so its text simply runs on after the span before
        // it.
        if (!style.empty()) shown += "<" + style + ">";
        shown += span.text;
    }
    return shown;
}

std::vector<std::string> ShownLines(const std::vector<StyledLine>& lines) {
    std::vector<std::string> shown;
    for (const StyledLine& line : lines) shown.push_back(Shown(line));
    return shown;
}

// The limit counts columns, not bytes: at 4, "abc\xc3\xa9" fits although it has 5 bytes, while
// "abc" and a wide character need 5 columns and become two lines. Rows that don't test the limit
// leave it at 1024.
struct TerminalCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // as Shown writes them
    std::size_t longest = 1024;
};

// Must stand before the table: objects at namespace scope in one file are initialised in order of
// definition, and the rows copy this string.
const std::string kAbcd = "abcd";

// Some literals are split because a hex escape takes every hex digit that follows: "\x1b" and "7b"
// written together would be read as one escape. Expected lines show the row after all moves. In
// "x\tyz\rabc" the tab goes to column 8, the CR returns to 0 and "abc" covers the "x", leaving
// five blanks before "yz". With a limit of 4, "ab\x1b[99Cx" stops at the last column and gives "ab
// x"; moving back 99 stops at the first, where "y" replaces "a".
const TerminalCase kCases[] = {
    {"LF and CR LF", "a\nb\r\nc", {"a", "b", "c"}},
    {"empty lines", "\n\r\n", {"", ""}},
    // Lines at and over the limit, in characters.
    {"as long as the limit, LF", kAbcd + "\n", {kAbcd}, 4},
    {"as long as the limit, CR LF", kAbcd + "\r\n" + kAbcd + "\r\n", {kAbcd, kAbcd}, 4},
    {"as long as the limit, CR at the end", kAbcd + "\r", {kAbcd}, 4},
    {"one over the limit, CR LF", kAbcd + "e\r\n", {kAbcd, "e"}, 4},
    {"cut into pieces", "abcdefghij\n", {kAbcd, "efgh", "ij"}, 4},
    {"a character is never cut",
     "abc\xc3\xa9"
     "f\n",
     {"abc\xc3\xa9", "f"},
     4},
    // The real assembler: colours at line starts, the reset opening the next line.
    {"rasm's lines",
     "\x1b[32mPre-processing [a.asm]\n\x1b[0m\x1b[32mAssembling\n\x1b[0m\x1b[97mWrite (3 bytes)\x1b[0m\n"
     "\x1b[0m\n\x1b[0m\x1b[31m[a.asm:4] not found\n\x1b[0m\x1b[31m1 error\n\x1b[0m",
     {"<f2>Pre-processing [a.asm]", "<f2>Assembling", "<f15>Write (3 bytes)", "", "<f1>[a.asm:4] not found",
      "<f1>1 error"}},
    {"style carries to the next line", "\x1b[1;4mA\nB\x1b[22mC\n", {"<BU>A", "<BU>B<U>C"}},
    {"the sixteen colours",
     "\x1b[30ma\x1b[37mb\x1b[90mc\x1b[97md\x1b[40me\x1b[47mf\x1b[100mg\x1b[107mh\n",
     {"<f0>a<f7>b<f8>c<f15>d<f15b0>e<f15b7>f<f15b8>g<f15b15>h"}},
    {"256 and 24-bit colours",
     "\x1b[38;5;196ma\x1b[48;5;21mb\x1b[38;2;1;2;3mc\x1b[48;2;250;251;252md\n",
     {"<F196>a<F196K21>b<r1,2,3K21>c<r1,2,3g250,251,252>d"}},
    {"colon fields", "\x1b[38:5:202mx\n", {"<F202>x"}},
    {"defaults and ends",
     "\x1b[31;42;1;2;3;4;7ma\x1b[39mb\x1b[49mc\x1b[22;23;24;27md\x1b[mE\n",
     {"<f1b2BDIUV>a<b2BDIUV>b<BDIUV>c"
      "d"
      "E"}},
    {"an empty parameter is 0", "\x1b[1m\x1b[;31mx\n", {"<f1>x"}},
    // Everything else dropped whole.
    {"other CSI sequences", "a\x1b[1;1Hb\x1b[?25lc\x1b[2Jd\x1b[>1me\n", {"abcde"}},
    {"OSC ended by BEL and by ST",
     "\x1b]0;title\x07"
     "a\x1b]8;;http://x\x1b\\b\x1b]8;;\x1b\\c\n",
     {"abc"}},
    {"two-byte and intermediate escapes",
     "a\x1b"
     "7b\x1b(Bc\x1b=d\n",
     {"abcd"}},
    {"a lone ESC", "a\x1b", {"a"}},
    // A control inside a sequence is carried out, and the sequence goes on.
    {"a control inside ESC",
     "a\x1b\x01"
     "b\n",
     {"a"}},
    {"controls are dropped",
     "a\x01\x07"
     "b\x7f\x1a"
     "c\n",
     {"abc"}},
    {"a control inside CSI", "\x1b[31\x01x\n", {""}},
    {"a carriage return inside CSI", "abc\x1b[3\r1mX\n", {"<f1>Xbc"}},
    {"a line end inside CSI", "a\x1b[3\n1mX\n", {"a", "<f1>X"}},
    {"CAN ends a sequence",
     "\x1b[31\x18"
     "x\n",
     {"x"}},
    {"ESC starts another", "\x1b[31\x1b[32mx\n", {"<f2>x"}},
    {"an unended string ends with its line", "\x1b]0;never ended\nnext\n", {"", "next"}},
    {"endless parameters are dropped",
     "\x1b[" + std::string(20000, '1') + ";" + std::string(100, ';') + "31mX\n",
     {"X"}},
    // A carriage return starts the line over, as a terminal shows it.
    {"a progress line", "10%\r20%\r100%\n", {"100%"}},
    {"written over", "abcdef\rXY\n", {"XYcdef"}},
    {"erased to the end of the line", "100%\r\x1b[K5%\n", {"5%"}},
    {"CR after a piece starts the piece over", "abcdef\rX\n", {kAbcd, "Xf"}, 4},
    {"bytes that are no UTF-8 stay", "caf\xe9\xff\n", {"caf\xe9\xff"}},
    {"a character cut by the stream's end stays", "ab\xe6\x9b", {"ab\xe6\x9b"}},
    // Columns, as a terminal draws them.
    {"backspace", "50%\b\b\b60%\n", {"60%"}},
    {"backspace at the line's start", "\bab\n", {"ab"}},
    {"cursor back", "ab\x1b[2Dxy\n", {"xy"}},
    {"cursor forward", "ab\x1b[Cx\n", {"ab x"}},
    {"to a column", "\x1b[10Gx\n", {"         x"}},
    {"to a column with HPA", "abc\x1b[2`X\n", {"aXc"}},
    {"tabs to the next multiple of eight", "x\tyz\rabc\n", {"abc     yz"}},
    {"a tab table", "a\tbb\tccc\n1234567\t8\n", {"a       bb      ccc", "1234567 8"}},
    {"a wide character takes two columns", "\xe6\x9b\xb2\xe6\x9b\xb2\rab\n", {"ab\xe6\x9b\xb2"}},
    {"half a wide character written over erases it", "\xe6\x9b\xb2x\rA\n", {"A x"}},
    {"a wide character past the end wraps", "abc\xe6\x9b\xb2\n", {"abc", "\xe6\x9b\xb2"}, 4},
    {"a combining mark joins its base", "e\xcc\x81\rx\n", {"x"}},
    {"a combining mark after a move is dropped", "e\rx\xcc\x81\n", {"x\xcc\x81"}},
    {"save and restore the cursor",
     "\x1b"
     "7abc\x1b"
     "8X\n",
     {"Xbc"}},
    {"save and restore with CSI", "a\x1b[sbc\x1b[uX\n", {"aXc"}},
    {"the style is saved with the cursor",
     "\x1b[31m\x1b"
     "7\x1b[32ma\x1b"
     "8b\n",
     {"<f1>b"}},
    {"DEC line drawing", "\x1b(0qqq\x1b(Bq\n", {"\u2500\u2500\u2500q"}},
    {"DEC line drawing in G1", "\x1b)0\x0elqk\x0fq\n", {"\u250c\u2500\u2510q"}},
    {"erase from the start", "abcdef\x1b[3D\x1b[1KX\n", {"   Xef"}},
    {"trailing blanks are dropped", "abc\x1b[5C\n", {"abc"}},
    {"moves stay in the row", "ab\x1b[99Cx\x1b[99Dy\n", {"yb x"}, 4},
    // Colours in xterm's ITU form: the colour space's field, empty or not.
    {"RGB with an empty colour space", "\x1b[38:2::255:0:0mx\n", {"<r255,0,0>x"}},
    {"RGB with a colour space, then bold", "\x1b[38:2:0:255:0:1;1mx\n", {"<r255,0,1B>x"}},
    {"RGB without the colour space", "\x1b[48:2:1:2:3mx\n", {"<g1,2,3>x"}},
    {"a code's sub-parameters", "\x1b[4:3;31mx\n", {"<f1U>x"}},
};

TEST(TerminalLinesTest, LinesAsATerminalShowsThem) {
    for (const TerminalCase& row : kCases) {
        // The whole row in one read comes first, so a failure here is about the bytes themselves
        // and one below about where they were cut.
        EXPECT_EQ(ShownLines(LinesOf({row.bytes}, row.longest)), row.lines) << row.name;
        // However the bytes arrive, the lines are the same.
        // (Every cut of a short row; of a long one, a hundred.)
        const std::size_t step = row.bytes.size() / 100 + 1;
        // The step is 1 for rows under 100 bytes. The row of endless parameters has 20108 bytes,
        // so its step is 202 and it is cut 100 times. The added 1 keeps the step from being 0,
        // which would loop forever. The cut at 0 also tests an empty first read.
        for (std::size_t cut = 0; cut <= row.bytes.size(); cut += step)
            EXPECT_EQ(ShownLines(LinesOf({row.bytes.substr(0, cut), row.bytes.substr(cut)}, row.longest)), row.lines)
                << row.name << ", cut at " << cut;
    }
}

// Two streams open at once, and a third started later, must each begin in the default style while
// the first is still red.
TEST(TerminalLinesTest, StyleNeverLeavesItsStream) {
    TerminalLines output(1024), errors(1024);
    // The text has no line end, so it stays in this object until Finish below, with its red style
    // still in force.
    output.Add("\x1b[31mred, unended");
    EXPECT_EQ(ShownLines(errors.Add("plain\n")), std::vector<std::string>{"plain"});
    // A new object stands for the next build: it must not inherit the unended red.
    EXPECT_EQ(ShownLines(TerminalLines(1024).Add("next build\n")), std::vector<std::string>{"next build"});
    EXPECT_EQ(TextsOf(output.Finish()), std::vector<std::string>{"red, unended"});
}

}  // namespace
