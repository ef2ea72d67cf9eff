// Reading form descriptions, and the errors of broken ones.
#include "form_description.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "system.h"

namespace {

std::string MainWindowDescription() {
    const std::string path = TestedPathOf(ZELQ_SOURCE_DIR "/resources/main_window.form");
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    // If the file did not open, nothing is inserted and the text stays empty, which the parser
    // rejects as an empty description.
    text << file.rdbuf();
    return text.str();
}

TEST(FormDescriptionTest, MainWindowHoldsItsDesign) {
    const FormObject form = ParseFormDescription(MainWindowDescription());
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.className, "TForm1");
    EXPECT_EQ(form.Int("Left"), 217);
    EXPECT_EQ(form.Int("Top"), 239);
    EXPECT_EQ(form.Int("ClientWidth"), 255);
    EXPECT_EQ(form.Int("ClientHeight"), 59);
    EXPECT_EQ(form.Value("BorderStyle"), "bsSingle");
    EXPECT_EQ(form.Members("BorderIcons"), (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
    EXPECT_EQ(form.Value("Caption"), "Zelq song complier");
    EXPECT_EQ(form.Value("Color"), "clBtnFace");
    EXPECT_EQ(form.Value("Font.Charset"), "SHIFTJIS_CHARSET");
    EXPECT_EQ(form.Value("Font.Color"), "clWindowText");
    EXPECT_EQ(form.Int("Font.Height"), -12);
    EXPECT_EQ(form.Value("Font.Name"), "ＭＳ Ｐゴシック");
    EXPECT_TRUE(form.Members("Font.Style").empty());
    EXPECT_EQ(form.Int("PixelsPerInch"), 96);
    EXPECT_EQ(form.Int("TextHeight"), 12);
    ASSERT_EQ(form.children.size(), 1u);
    const FormObject* label = form.Child("Label1");
    // ASSERT leaves the test here on null, before the pointer is used below.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->className, "TLabel");
    EXPECT_EQ(label->Int("Left"), 8);
    EXPECT_EQ(label->Int("Top"), 8);
    EXPECT_EQ(label->Int("Width"), 111);
    EXPECT_EQ(label->Int("Height"), 12);
    EXPECT_EQ(label->Value("Caption"), "Drag asm file to here.");
}

TEST(FormDescriptionTest, QuotesAndErrors) {
    const FormObject form = ParseFormDescription("object A: TA\n  S = 'it''s'\n  N = -3\nend\n");
    EXPECT_EQ(form.Value("S"), "it's");
    EXPECT_EQ(form.Int("N"), -3);
    EXPECT_THROW(form.Value("Missing"), FormDescriptionError);
    // S is present but is no number, so Int throws instead of returning a default.
    EXPECT_THROW(form.Int("S"), FormDescriptionError);
    EXPECT_THROW(ParseFormDescription("object A: TA\n  S = 'open\nend\n"), FormDescriptionError);
    EXPECT_THROW(ParseFormDescription("object A: TA\n  S = 1\n"), FormDescriptionError);
    EXPECT_THROW(ParseFormDescription("thing\n"), FormDescriptionError);
}

struct QuotedCase {
    std::string value;
    bool accepted;
    std::string text;
};

TEST(FormDescriptionTest, OnlyDoubledQuotesStandInsideAString) {
    // The outer quotes delimit and each pair inside gives one: '''' is the string of a single
    // quote. In 'a'' the last two form a pair, so nothing closes the string.
    const QuotedCase cases[] = {
        {"'it''s'", true, "it's"}, {"''", true, ""},     {"''''", true, "'"},  {"'a'''", true, "a'"},
        {"'''a'", true, "'a"},     {"'a'b'", false, ""}, {"'a' b", false, ""}, {"'a''", false, ""},
        {"'", false, ""},          {"'a", false, ""},
    };
    for (const auto& c : cases) {
        const std::string text = "object A: TA\n  S = " + c.value + "\nend\n";
        if (c.accepted) {
            EXPECT_EQ(ParseFormDescription(text).Value("S"), c.text) << c.value;
            continue;
        }
        try {
            ParseFormDescription(text);
            // This records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << c.value << " was accepted";
        } catch (const FormDescriptionError& error) {
            EXPECT_EQ(error.Subject().substr(0, 7), "line 2:") << c.value << ": " << error.Subject();
        }
    }
}

// An empty result means the text parsed; any other exception type escapes and fails the test.
std::string ErrorOf(const std::string& text) {
    try {
        ParseFormDescription(text);
    } catch (const FormDescriptionError& error) {
        return error.Subject();
    }
    return "";
}

// Nested(2) gives two object lines, then two end lines, so the object at depth n opens on line n.
std::string Nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "object A" + std::to_string(i) + ": TA\n";
    for (int i = 0; i < levels; ++i) text += "end\n";
    return text;
}

TEST(FormDescriptionTest, EmptinessAndDepthAreErrorsNotCrashes) {
    EXPECT_EQ(ErrorOf(""), "empty description");
    EXPECT_EQ(ErrorOf("\n \r\n\t\n"), "empty description");
    // Blank lines are skipped however many there are.
    EXPECT_EQ(ParseFormDescription("object A: TA\n" + std::string(200000, '\n') + "end\n").name, "A");
    // One header line and 200000 blank ones make 200001, the last line read.
    EXPECT_EQ(ErrorOf("object A: TA\n" + std::string(200000, '\n')), "line 200001: missing end of A");
    EXPECT_EQ(ErrorOf(Nested(32)), "");
    EXPECT_EQ(ErrorOf(Nested(33)), "line 33: objects nested deeper than 32");
    EXPECT_EQ(ErrorOf(Nested(100000)), "line 33: objects nested deeper than 32");
}

}  // namespace
