// Paths under a locale whose code set has lead bytes (Shift-JIS), where a
// UTF-8 name can end in bytes that would lead a character there. The test
// runs with that locale set (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <filesystem>

#include "file_io.h"
#include "file_paths.h"
#include "files.h"
#include "song_build.h"
#include "temp_dir.h"

namespace {

// ねこ in UTF-8: e3 81 ad e3 81 93, which Shift-JIS reads as a lead, a
// lead and a katakana, then three leads in a row.
const std::string kCat = "\xe3\x81\xad\xe3\x81\x93";

TEST(LeadByteLocaleTest, LocaleHasShiftJisLeadBytes) {
    const LeadBytes& leads = LeadBytes::Current();
    ASSERT_TRUE(leads.IsLead(0x81) && leads.IsLead(0xE3) && !leads.IsLead(0xAD))
        << "the ja_JP.SJIS locale is not in effect";
    // Shift-JIS second bytes are 0x40..0x7E and 0x80..0xFC.
    EXPECT_TRUE(leads.CanTrail(0x5C));
    EXPECT_TRUE(leads.CanTrail(0x40));
    EXPECT_FALSE(leads.CanTrail('/'));
    EXPECT_FALSE(leads.CanTrail('.'));
    EXPECT_FALSE(leads.CanTrail(0xFD));
}

struct PathCase {
    std::string path;
    std::string directory;   // ExtractFilePath
    std::string withoutExt;  // ChangeFileExt(path, "")
};

TEST(LeadByteLocaleTest, SlashAndDotAfterLeadBytesStillSplit) {
    const PathCase cases[] = {
        {"/songs/" + kCat + "/tune.asm", "/songs/" + kCat + "/", "/songs/" + kCat + "/tune"},
        {kCat + "/tune", kCat + "/", kCat + "/tune"},
        {"/songs/" + kCat + ".asm", "/songs/", "/songs/" + kCat},
        {"/\x81/\x81.a", "/\x81/", "/\x81/\x81"},
        // A real Shift-JIS character is kept whole: ソ is 83 5C.
        {"/a/\x83\x5C.asm", "/a/", "/a/\x83\x5C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.directory) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ""), c.withoutExt) << c.path;
    }
}

class LeadByteFolderTest : public TempDirTest {};

TEST_F(LeadByteFolderTest, TempFileLiesBesideTheFileItReplaces) {
    const std::string folder = PathOf(kCat);
    std::filesystem::create_directory(folder);
    const std::string path = JoinPath(folder, "tune.asm");
    EXPECT_EQ(ExtractFilePath(SiblingTempName(path, 1, 0)), folder + "/");
    WriteBytes(path, "nop\n");
    PrepareSongSource(path);
    EXPECT_EQ(ReadBytes(path), "org #d500\r\nnop\r\n");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"tune.asm"});
    EXPECT_EQ(FolderEntries(Dir()), std::vector<std::string>{kCat});
}

}  // namespace
