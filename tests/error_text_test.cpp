// The error box's closing period.
#include "error_text.h"

#include <gtest/gtest.h>

#include "messages.h"

namespace {

TEST(ErrorTextTest, PeriodIsAddedAfterCharactersGreaterThanAPeriod) {
    const struct {
        std::string message;
        bool gainsPeriod;
    } cases[] = {
        {"", false},        {"abc", true},
        {"9", true},        {"C:\\a/", true},
        {"A:", true},       {"x.", false},
        {"x!", false},      {"x)", false},
        {"x,", false},      {"x-", false},
        {"x ", false},      {"\x83\x5C", true},  // a double-byte character, second byte '\'
        {"\x82\xF1", true}, {std::string(messages::kReadError), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithClosingPeriod(c.message, LeadBytes::ShiftJis()), c.gainsPeriod ? c.message + "." : c.message)
            << c.message;
}

TEST(ErrorTextTest, DoubleByteAwarenessFindsTheWholeLastCharacter) {
    // 0x81 0x2D is one character on code page 932, whose first byte 0x81 is
    // greater than '.'; on a single-byte code page the last character is '-'.
    EXPECT_EQ(WithClosingPeriod("a\x81-", LeadBytes::ShiftJis()), "a\x81-.");
    EXPECT_EQ(WithClosingPeriod("a\x81-", LeadBytes()), "a\x81-");
}

}  // namespace
