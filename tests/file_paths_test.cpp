// ExtractFilePath and ChangeFileExt in both path syntaxes.
#include "file_paths.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    std::string path;
    std::string directory;   // ExtractFilePath
    std::string withoutExt;  // ChangeFileExt(path, "")
};

void ExpectRules(const PathCase& c, const PathSyntax& syntax, const LeadBytes& leads) {
    EXPECT_EQ(ExtractFilePath(c.path, syntax, leads), c.directory) << c.path;
    EXPECT_EQ(ChangeFileExt(c.path, "", syntax, leads), c.withoutExt) << c.path;
}

TEST(FilePathsTest, WindowsRules) {
    const PathCase cases[] = {
        {"D:\\tools\\conv.exe", "D:\\tools\\", "D:\\tools\\conv"},
        {"C:\\songs\\tune.asm", "C:\\songs\\", "C:\\songs\\tune"},
        {"C:\\songs\\tune.final.asm", "C:\\songs\\", "C:\\songs\\tune.final"},
        {"C:\\songs.old\\tune", "C:\\songs.old\\", "C:\\songs.old\\tune"},
        {"C:\\songs\\tune.", "C:\\songs\\", "C:\\songs\\tune"},
        {"C:\\songs\\.asm", "C:\\songs\\", "C:\\songs\\"},
        {"A:tune.asm", "A:", "A:tune"},
        {"tune.asm", "", "tune"},
        {"tune", "", "tune"},
        {"", "", ""},
        {"C:\\my songs\\tune 1.asm", "C:\\my songs\\", "C:\\my songs\\tune 1"},
        {"a/b.c/d", "", "a/b"},  // "/" is no separator of these rules
    };
    for (const auto& c : cases) ExpectRules(c, kWindowsPaths, LeadBytes());
}

TEST(FilePathsTest, ShiftJisSecondBytesAreNoSeparators) {
    // ソ is 0x83 0x5C and 表 is 0x95 0x5C: their second byte is the value of '\'.
    const std::string so = "\x83\x5C";
    const std::string hyo = "\x95\x5C";
    const PathCase cases[] = {
        {"C:\\" + so + "ng\\tune.asm", "C:\\" + so + "ng\\", "C:\\" + so + "ng\\tune"},
        {"C:\\songs\\" + so + ".asm", "C:\\songs\\", "C:\\songs\\" + so},
        {"C:\\x.y\\" + so, "C:\\x.y\\", "C:\\x.y\\" + so},
        {"C:\\d\\" + hyo, "C:\\d\\", "C:\\d\\" + hyo},
        // A lead byte pair before the 0x5C: two leads, so the 0x5C is a real separator.
        {"C:\\\x83\x83\\a.b", "C:\\\x83\x83\\", "C:\\\x83\x83\\a"},
        {"C:\\" + so + so + "\\t.asm", "C:\\" + so + so + "\\", "C:\\" + so + so + "\\t"},
    };
    for (const auto& c : cases) ExpectRules(c, kWindowsPaths, LeadBytes::ShiftJis());
    // On a single-byte code page the same bytes are two characters, and 0x5C splits.
    EXPECT_EQ(ExtractFilePath("C:\\songs\\" + so + ".asm", kWindowsPaths, LeadBytes()), "C:\\songs\\\x83\\");
}

TEST(FilePathsTest, PosixRules) {
    const PathCase cases[] = {
        {"/home/me/tune.asm", "/home/me/", "/home/me/tune"},
        {"/songs.old/tune", "/songs.old/", "/songs.old/tune"},
        {"tune.final.asm", "", "tune.final"},
        {"C:\\songs\\tune.asm", "", "C:\\songs\\tune"},
        {"a:b.asm", "", "a:b"},
        // Leading dots are part of the name: the base is never a folder.
        {"/songs/.asm", "/songs/", "/songs/.asm"},
        {".hidden", "", ".hidden"},
        {"a/.x.asm", "a/", "a/.x"},
        {"/s/...asm", "/s/", "/s/...asm"},
        {"/s/..", "/s/", "/s/.."},
        {"/s/.", "/s/", "/s/."},
        {"..a.b", "", "..a"},
        {"/s/tune.", "/s/", "/s/tune"},
        {"/s.d/.x", "/s.d/", "/s.d/.x"},
    };
    for (const auto& c : cases) ExpectRules(c, kPosixPaths, LeadBytes());
}

TEST(FilePathsTest, ChangeFileExtAppendsTheNewExtension) {
    EXPECT_EQ(ChangeFileExt("C:\\songs\\tune.asm", ".bin", kWindowsPaths, LeadBytes()), "C:\\songs\\tune.bin");
    EXPECT_EQ(ChangeFileExt("C:\\songs.old\\tune", ".bin", kWindowsPaths, LeadBytes()), "C:\\songs.old\\tune.bin");
}

TEST(LeadBytesTest, TrailBytesCountLeadsBeforeThem) {
    const LeadBytes sjis = LeadBytes::ShiftJis();
    const std::string text = "a\x83\x5C\x83\x83\x5C";
    EXPECT_FALSE(sjis.IsTrailByte(text, 0));
    EXPECT_FALSE(sjis.IsTrailByte(text, 1));
    EXPECT_TRUE(sjis.IsTrailByte(text, 2));
    EXPECT_FALSE(sjis.IsTrailByte(text, 3));
    EXPECT_TRUE(sjis.IsTrailByte(text, 4));
    EXPECT_FALSE(sjis.IsTrailByte(text, 5));
    EXPECT_FALSE(LeadBytes().IsTrailByte(text, 2));
}

}  // namespace
