#include "string_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> LinesOf(const TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.emplace_back(list[i]);
    return lines;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsIntoLines) {
    TStringList list;
    list.SetText(GetParam().text);
    EXPECT_EQ(LinesOf(list), GetParam().lines);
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
                      SplitCase{"DoubleByteKeptAsIs", "; \x83\x5C\x95\x5C\r\n", {"; \x83\x5C\x95\x5C"}},
                      SplitCase{"EndsAtNul", std::string("a\nb\0c\nd", 7), {"a", "b"}},
                      SplitCase{"NulAtStart", std::string("\0a", 2), {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(StringListTest, TextEndsEveryLineWithCrLf) {
    TStringList list;
    EXPECT_EQ(list.Text(), "");
    list.SetText("a\nb");
    list.Insert(0, "org #d500");
    list.Add("c");
    EXPECT_EQ(list.Text(), "org #d500\r\na\r\nb\r\nc\r\n");
}

TEST(StringListTest, LinesInFrontOfALoadedTextKeepTheirOrder) {
    // Written straight from the loaded text, and again once split into lines.
    TStringList list;
    list.SetText("a\rb");
    list.Insert(0, "second");
    list.Insert(0, "first");
    EXPECT_EQ(list.Text(), "first\r\nsecond\r\na\r\nb\r\n");
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"first", "second", "a", "b"}));
    list.Insert(4, "c");
    EXPECT_EQ(list.Text(), "first\r\nsecond\r\na\r\nb\r\nc\r\n");
}

TEST(StringListTest, InsertOutsideTheListIsRefused) {
    TStringList list;
    list.Add("a");
    EXPECT_ANY_THROW(list.Insert(2, "x"));
    EXPECT_ANY_THROW(list.Insert(-1, "x"));
    list.Insert(1, "b");
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a", "b"}));
}

TEST(StringListTest, TextOfManyLinesIsWhole) {
    // More than one write chunk of text.
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "        ld a,(ix+" + std::to_string(i) + ")\n";
    TStringList list;
    list.SetText(text);
    std::string expected;
    for (int i = 0; i < 100000; ++i) expected += "        ld a,(ix+" + std::to_string(i) + ")\r\n";
    EXPECT_EQ(list.Text(), expected);
}

}  // namespace
