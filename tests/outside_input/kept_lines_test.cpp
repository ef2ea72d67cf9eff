// The lines of a build the view keeps: the same bytes and styles read back
// while they come, after older ones are let go of, and once packed.
#include "kept_lines.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adds styled lines to KeptLines and reads them back, expecting the same result while they come,
// after the oldest are dropped and after Pack. Shown turns a stored line into text with its style
// keys marked, and Key writes the same marks for the expected side, so the tests compare plain
// strings. A Recent is declared before the KeptLines that read through it and so outlives them.
// The last test needs no lines: it takes styles to keys and back.
TerminalStyle Coloured(std::uint8_t index, bool bold = false) {
    TerminalStyle style;
    style.foreground = {TerminalColour::Kind::Indexed, index};
    style.bold = bold;
    return style;
}

TerminalStyle Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    TerminalStyle style;
    style.background = {TerminalColour::Kind::Rgb, 0, red, green, blue};
    style.inverse = true;
    return style;
}

// A line as the test reads it back: its text with each change of style
// marked "<key>".
std::string Shown(const KeptLines& lines, std::size_t i) {
    std::string bytes, shown;
    std::vector<KeptLines::Styled> styles;
    lines.Get(i, bytes, styles);
    std::size_t at = 0;
    for (std::size_t s = 0; s < styles.size(); ++s) {
        // A style runs to the offset of the next one, the last to the end of the line. With styles
        // at 0, 13 and 18, "[song.asm:4] " is the first piece and "error" the second.
        const std::size_t end = s + 1 < styles.size() ? styles[s + 1].offset : bytes.size();
        shown += "<" + std::to_string(styles[s].key) + ">" + bytes.substr(at, end - at);
        at = end;
    }
    return shown;
}

std::string Key(const TerminalStyle& style, bool error = false) {
    return "<" + std::to_string(KeyOf(TextRole::Span, style, error)) + ">";
}

std::vector<std::string> AllShown(const KeptLines& lines) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < lines.Count(); ++i) all.push_back(Shown(lines, i));
    return all;
}

}  // namespace

TEST(KeptLines, ReadBackAsTheyCameBeforeAndAfterPacking) {
    const TerminalStyle plain, green = Coloured(2), red = Coloured(1, true), odd = Rgb(1, 2, 3);
    const std::vector<StyledLine> lines = {
        {{"Pre-processing [song.asm]", green}},
        {{"Assembling", green}},  // the same style across a line end
        {},                       // an empty line
        {{"[song.asm:4] ", red}, {"error", odd}, {"\tafter a tab", plain}},
        {{"", red}, {"caf\xc3\xa9 \x82\xa0", plain}},  // an empty span; bytes of other encodings as they are
        {{"no \x1b mark\n kept", plain}},
    };
    // The empty red span leaves no mark, since no text carries it. The escape and newline
    // characters each become one space, while the tab and the bytes that are not UTF-8 stay.
    const std::vector<std::string> expected = {
        Key(green) + "Pre-processing [song.asm]",
        Key(green) + "Assembling",
        "",  // no text, no style
        Key(red) + "[song.asm:4] " + Key(odd) + "error" + Key(plain) + "\tafter a tab",
        Key(plain) + "caf\xc3\xa9 \x82\xa0",
        Key(plain) + "no   mark  kept",
    };
    KeptLines::Recent recent;
    // The reads must not depend on a Recent, so the whole round runs once without one and once
    // with it.
    for (KeptLines::Recent* through : {static_cast<KeptLines::Recent*>(nullptr), &recent}) {
        KeptLines kept;
        kept.ReadThrough(through);
        for (const StyledLine& line : lines) kept.Add(line, false);
        EXPECT_EQ(AllShown(kept), expected);
        const std::size_t bytes = kept.Bytes();
        kept.Pack();
        EXPECT_EQ(AllShown(kept), expected);
        // Bytes must give the same figure before and after packing.
        EXPECT_EQ(kept.Bytes(), bytes);
        kept.Add({{"after the end", plain}}, false);  // packed lines are final
        EXPECT_EQ(kept.Count(), lines.size());
    }
}

TEST(KeptLines, TheStreamIsPartOfTheStyle) {
    KeptLines kept;
    kept.Add({{"out", TerminalStyle()}}, false);
    // The two lines have equal styles, so the error flag alone makes their keys differ.
    kept.Add({{"err", TerminalStyle()}}, true);
    EXPECT_EQ(AllShown(kept),
              (std::vector<std::string>{Key(TerminalStyle()) + "out", Key(TerminalStyle(), true) + "err"}));
}

TEST(KeptLines, OldLinesGoAndTheStyleInForceStays) {
    // Green begins in line 0 and is in force for every line after it; the
    // oldest lines go in steps, past the point where their text is given back.
    const TerminalStyle green = Coloured(2), blue = Coloured(4);
    for (const std::size_t step : {1, 7, 64, 150}) {
        KeptLines::Recent recent;
        KeptLines kept;
        kept.ReadThrough(&recent);
        kept.Add({{"first", green}}, false);
        for (int i = 1; i < 300; ++i) kept.Add({{"line " + std::to_string(i), i == 200 ? blue : green}}, false);
        std::size_t gone = 0;
        while (kept.Count() > 10) {
            // The last step is cut short so that ten lines remain: with a step of 150 the drops
            // are 150 and then 140.
            const std::size_t drop = std::min(step, kept.Count() - 10);
            kept.DropOldest(drop);
            gone += drop;
            ASSERT_EQ(Shown(kept, 0), (gone == 200 ? Key(blue) : Key(green)) + "line " + std::to_string(gone));
        }
        kept.Pack();
        ASSERT_EQ(kept.Count(), 10u);
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(Shown(kept, i), Key(green) + "line " + std::to_string(290 + i)) << "step " << step;
    }
}

TEST(KeptLines, ABuildLongerThanAReadOfThePackedFormComesBackWhole) {
    KeptLines::Recent recent;
    KeptLines kept;
    kept.ReadThrough(&recent);
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string line = "Write binary file song" + std::to_string(i) + ".bin";
        // Colours repeat every three lines and the error stream every seven, so a line read back
        // out of place would usually show a wrong key as well as a wrong number.
        kept.Add({{line, Coloured(static_cast<std::uint8_t>(i % 3))}}, i % 7 == 0);
        expected.push_back(Key(Coloured(static_cast<std::uint8_t>(i % 3)), i % 7 == 0) + line);
    }
    kept.Pack();
    EXPECT_EQ(AllShown(kept), expected);
}

TEST(KeptLines, RecentForgetsLinesThatGo) {
    KeptLines::Recent recent;
    // Held by pointer so that it can be destroyed while the Recent and the second KeptLines live
    // on.
    auto first = std::make_unique<KeptLines>();
    KeptLines second;
    first->ReadThrough(&recent);
    second.ReadThrough(&recent);
    first->Add({{"one", {}}}, false);
    second.Add({{"two", {}}}, false);
    first->Pack();
    second.Pack();
    EXPECT_EQ(Shown(*first, 0), Key(TerminalStyle()) + "one");
    EXPECT_EQ(Shown(second, 0), Key(TerminalStyle()) + "two");
    first.reset();
    EXPECT_EQ(Shown(second, 0), Key(TerminalStyle()) + "two");
}

TEST(StyleKey, NamesEveryPartOfAStyle) {
    TerminalStyle every;
    every.foreground = {TerminalColour::Kind::Rgb, 0, 255, 128, 1};
    every.background = {TerminalColour::Kind::Indexed, 231};
    every.bold = every.faint = every.italic = every.underline = every.inverse = true;
    TerminalStyle faint;
    faint.faint = true;
    // Black given as RGB is all zeros but still a set colour; the key must keep it apart from no
    // colour.
    faint.background = {TerminalColour::Kind::Rgb, 0, 0, 0, 0};
    for (const TerminalStyle& style : {TerminalStyle(), Coloured(15, true), Rgb(9, 8, 7), every, faint})
        for (const bool error : {false, true}) {
            const StyleKey key = KeyOf(TextRole::Span, style, error);
            EXPECT_EQ(StyleOf(key), style);
            EXPECT_EQ(ErrorStreamOf(key), error);
            EXPECT_EQ(RoleOf(key), TextRole::Span);
        }
    for (const TextRole role : {TextRole::Heading, TextRole::Note, TextRole::Done, TextRole::Failed})
        EXPECT_EQ(RoleOf(KeyOf(role)), role);
    EXPECT_NE(KeyOf(TextRole::Span, every), KeyOf(TextRole::Span, faint));
}
