// The Windows command line that starts the assembler, byte for byte.
#include <gtest/gtest.h>

#include "windows_command_line.h"

namespace {

struct CommandLineCase {
    std::string source;
    std::string base;
    std::string expected;
};

std::string LaunchLine(const CommandLineCase& c, const LeadBytes& leads) {
    return WindowsCommandLine("D:\\tools\\rasm.exe", {{c.source, true}, {"-o", false}, {c.base, true}}, leads);
}

TEST(CommandLineTest, AssemblerLaunchByteForByte) {
    const std::string hyo = "\x95\x5C";
    const CommandLineCase cases[] = {
        {"C:\\songs\\tune.asm", "C:\\songs\\tune", R"("D:\tools\rasm.exe" "C:\songs\tune.asm" -o "C:\songs\tune")"},
        {"C:\\my songs\\tune 1.asm", "C:\\my songs\\tune 1",
         R"("D:\tools\rasm.exe" "C:\my songs\tune 1.asm" -o "C:\my songs\tune 1")"},
        // A base that ends in a separator keeps it, doubled inside the quotation marks.
        {"C:\\songs\\.asm", "C:\\songs\\", R"("D:\tools\rasm.exe" "C:\songs\.asm" -o "C:\songs\\")"},
        {"C:\\a\\\\.asm", "C:\\a\\\\", R"("D:\tools\rasm.exe" "C:\a\\.asm" -o "C:\a\\\\")"},
        {"tune.asm", "tune", R"("D:\tools\rasm.exe" "tune.asm" -o "tune")"},
        // The second byte 0x5C of a double-byte character is no backslash.
        {"C:\\d\\" + hyo + ".asm", "C:\\d\\" + hyo,
         "\"D:\\tools\\rasm.exe\" \"C:\\d\\" + hyo + ".asm\" -o \"C:\\d\\" + hyo + "\""},
        {"C:\\" + hyo + "\\.asm", "C:\\" + hyo + "\\",
         "\"D:\\tools\\rasm.exe\" \"C:\\" + hyo + "\\.asm\" -o \"C:\\" + hyo + "\\\\\""},
    };
    for (const auto& c : cases) EXPECT_EQ(LaunchLine(c, LeadBytes::ShiftJis()), c.expected) << c.source;
}

TEST(CommandLineTest, TrailingBackslashesOfTheProgramAreDoubledToo) {
    EXPECT_EQ(WindowsCommandLine("C:\\x\\", {}, LeadBytes()), R"("C:\x\\")");
    EXPECT_EQ(WindowsCommandLine("p", {{"", true}, {"", false}}, LeadBytes()), R"("p" "" )");
}

}  // namespace
