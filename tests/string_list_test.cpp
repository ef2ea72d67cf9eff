// The string list as a song rewrite uses it: a file is loaded, lines are
// inserted, and the file is saved; what it holds afterwards is compared byte
// for byte.
#include "string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exceptions.h"
#include "files.h"
#include "messages.h"
#include "temp_dir.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class StringListTest : public TempDirTest {
protected:
    std::string Path() const { return PathOf("song.asm"); }

    // A list loaded from a file holding `content`.
    void Load(TStringList& list, const std::string& content) const {
        WriteBytes(Path(), content);
        list.LoadFromFile(Path());
    }

    // What the file holds once `list` is saved to it.
    std::string Saved(const TStringList& list) const {
        list.SaveToFile(Path());
        return ReadBytes(Path());
    }
};

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class SplitTest : public StringListTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitTest, SavedStraightFromTheLoadedText) {
    TStringList list;
    Load(list, GetParam().text);
    EXPECT_EQ(Saved(list), Joined(GetParam().lines));
}

TEST_P(SplitTest, LineInFrontOfTheLoadedText) {
    TStringList list;
    Load(list, GetParam().text);
    list.Insert(0, "org #d500");
    EXPECT_EQ(Saved(list), "org #d500\r\n" + Joined(GetParam().lines));
}

TEST_P(SplitTest, SplitIntoAsManyLinesAsExpected) {
    // An insert past the last line is refused and one right after it is
    // not: the list holds exactly the expected lines once split, and saves
    // them again from the split.
    const auto& lines = GetParam().lines;
    const int count = static_cast<int>(lines.size());
    TStringList list;
    Load(list, GetParam().text);
    EXPECT_ANY_THROW(list.Insert(count + 1, "x"));
    list.Insert(count, "end");
    EXPECT_EQ(Saved(list), Joined(lines) + "end\r\n");
}

const std::string kBom = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    LineEnds, SplitTest,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                      SplitCase{"LoneCr", "a\rb\r", {"a", "b"}}, SplitCase{"LoneLf", "a\nb\n", {"a", "b"}},
                      SplitCase{"LfCrMakesEmptyLine", "a\n\rb", {"a", "", "b"}},
                      SplitCase{"LastLineWithoutEnd", "a\r\nnop", {"a", "nop"}},
                      SplitCase{"OnlyLineEnds", "\r\n\n\r", {"", "", ""}},
                      SplitCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
                      SplitCase{"ByteOrderMarkStaysInFirstLine", kBom + "nop\n", {kBom + "nop"}},
                      SplitCase{"DoubleByteKeptAsIs", "; \x83\x5C\x95\x5C\r\n", {"; \x83\x5C\x95\x5C"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StringListTest, FileWithANulByteIsRefused) {
    for (const std::string& content : {std::string("a\nb\0c\nd", 7), std::string("\0a", 2)}) {
        TStringList list;
        WriteBytes(Path(), content);
        try {
            list.LoadFromFile(Path());
            ADD_FAILURE() << "loaded a file with a NUL byte";
        } catch (const EReadError& error) {
            EXPECT_EQ(error.Kind(), MessageKind::NulByte);
            EXPECT_EQ(error.Subject(), Path());
        }
        EXPECT_EQ(ReadBytes(Path()), content);
    }
}

// A binary that holds no NUL (a .bin beside its song): the Linux program
// refuses it as no text; the Windows program reads every byte but NUL.
TEST_F(StringListTest, ControlBytesNoTextHoldsAreNoSong) {
    const std::string bytes[] = {std::string("\xc3\x50\x01\x02\x80\xff"), std::string("a\x1c" "b"),
                                 std::string("\x0e"), std::string("nop\x19")};
    for (const std::string& content : bytes) {
        TStringList list;
        WriteBytes(Path(), content);
#ifdef _WIN32
        list.LoadFromFile(Path());
#else
        try {
            list.LoadFromFile(Path());
            ADD_FAILURE() << "loaded a file that is no text: " << testing::PrintToString(content);
        } catch (const EReadError& error) {
            EXPECT_EQ(error.Kind(), MessageKind::NotText);
            EXPECT_EQ(error.Subject(), Path());
        }
#endif
        EXPECT_EQ(ReadBytes(Path()), content);
    }
    // Text, in Shift-JIS or UTF-8, with a tab, a form feed, an escape and
    // the old end-of-file mark 0x1A, loads on both.
    for (const std::string& content : {std::string("; \x83\x5C\tnop\f\x1b[0m\r\n\x1a"),
                                       std::string("; \xe6\x9b\xb2\tnop\f\r\n\x1a"), std::string("\a\b\v")}) {
        TStringList list;
        WriteBytes(Path(), content);
        EXPECT_NO_THROW(list.LoadFromFile(Path())) << testing::PrintToString(content);
    }
}

TEST_F(StringListTest, InsertedLinesEndWithCrLf) {
    TStringList list;
    Load(list, "a\nb");
    list.Insert(0, "org #d500");
    list.Insert(3, "c");
    EXPECT_EQ(Saved(list), "org #d500\r\na\r\nb\r\nc\r\n");
}

TEST_F(StringListTest, LinesInFrontOfALoadedTextKeepTheirOrder) {
    // Written straight from the loaded text, and again once split into lines.
    TStringList list;
    Load(list, "a\rb");
    list.Insert(0, "second");
    list.Insert(0, "first");
    EXPECT_EQ(Saved(list), "first\r\nsecond\r\na\r\nb\r\n");
    EXPECT_ANY_THROW(list.Insert(5, "x"));
    list.Insert(4, "c");
    EXPECT_EQ(Saved(list), "first\r\nsecond\r\na\r\nb\r\nc\r\n");
}

TEST_F(StringListTest, InsertOutsideTheListIsRefused) {
    TStringList list;
    Load(list, "a");
    EXPECT_ANY_THROW(list.Insert(2, "x"));
    EXPECT_ANY_THROW(list.Insert(-1, "x"));
    list.Insert(1, "b");
    EXPECT_EQ(Saved(list), "a\r\nb\r\n");
}

TEST_F(StringListTest, LoadReplacesTheLines) {
    TStringList list;
    Load(list, "a\nb");
    list.Insert(0, "front");
    list.Insert(3, "c");
    Load(list, "d");
    EXPECT_EQ(Saved(list), "d\r\n");
}

TEST_F(StringListTest, ManyLinesAreSavedWhole) {
    // More than one write chunk of text.
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "        ld a,(ix+" + std::to_string(i) + ")\n";
    TStringList list;
    Load(list, text);
    std::string expected;
    for (int i = 0; i < 100000; ++i) expected += "        ld a,(ix+" + std::to_string(i) + ")\r\n";
    EXPECT_EQ(Saved(list), expected);
}

}  // namespace
