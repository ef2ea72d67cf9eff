// Splitting a Windows command line into ParamStr's arguments.
#include "split_command_line.h"

#include <gtest/gtest.h>

#include "lead_bytes.h"

namespace {

// The step function returns the index after the character at `at`: a Shift-JIS lead byte takes its
// second byte along, so for 83 5C it goes from 0 to 2 and the 5C is not visited as a character of
// its own. A lead byte that ends the line counts as one byte, which keeps the index within the
// text.
std::vector<std::string> Split(const std::string& line) {
    const LeadBytes sjis = LeadBytes::ShiftJis();
    return SplitCommandLine(std::string_view(line), [&](std::string_view text, std::size_t at) {
        return at + (sjis.IsLead(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1);
    });
}

struct SplitCase {
    std::string line;
    std::vector<std::string> arguments;  // after the program name
};

TEST(ParamStrTest, SplitsLikeTheProgramsUsersExpect) {
    const std::string so = "\x83\x5C";  // a double-byte character whose second byte is '\'
    // Quotes group and are dropped, an empty argument vanishes, and an unclosed quote runs to the
    // end of the line, so `tune.asm " b` gives `tune.asm` and ` b`.
    const SplitCase cases[] = {
        {"conv.exe", {}},
        {"conv.exe C:\\songs\\tune.asm", {"C:\\songs\\tune.asm"}},
        {"conv.exe \"C:\\my songs\\tune 1.asm\"", {"C:\\my songs\\tune 1.asm"}},
        {"conv.exe C:\\my songs\\tune 1.asm", {"C:\\my", "songs\\tune", "1.asm"}},
        {"conv.exe a.asm b.asm", {"a.asm", "b.asm"}},
        {"conv.exe a.asm\tb.asm", {"a.asm", "b.asm"}},
        {"conv.exe \"\"", {}},
        {"conv.exe \"\" tune.asm", {"tune.asm"}},
        {"conv.exe \"\"\"\" tune.asm", {"tune.asm"}},
        {"conv.exe tune.asm \"", {"tune.asm"}},
        {"conv.exe tune.asm \" b", {"tune.asm", " b"}},
        {"conv.exe a\"b c\"d", {"ab cd"}},
        {"\"C:\\Program Files\\conv.exe\"   x  ", {"x"}},
        {"conv.exe \x01\x1f"
         "a",
         {"a"}},
        {"conv.exe \xe9t\xe9.asm", {"\xe9t\xe9.asm"}},
        {"conv.exe " + so + "\"x y\"", {so + "x y"}},
        {"conv.exe a \"\" b", {"a", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto tokens = Split(c.line);
        // An empty line gives no tokens, and stepping past begin() would then be undefined.
        const std::vector<std::string> arguments(tokens.empty() ? tokens.begin() : tokens.begin() + 1, tokens.end());
        EXPECT_EQ(arguments, c.arguments) << c.line;
    }
}

TEST(ParamStrTest, WideLinesSplitTheSameWay) {
    const auto next = [](std::wstring_view, std::size_t at) { return at + 1; };
    // The program name stays in the result here, since nothing drops the first token.
    EXPECT_EQ(SplitCommandLine(std::wstring_view(L"conv.exe \"caf\u00e9 1.asm\" x"), next),
              (std::vector<std::wstring>{L"conv.exe", L"caf\u00e9 1.asm", L"x"}));
}

}  // namespace
