// Preparing song sources in real files, in a fresh folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "exceptions.h"
#include "file_io.h"
#include "file_paths.h"
#include "files.h"
#include "messages.h"
#include "song_build.h"
#include "system.h"
#include "temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// The error raised, its message, and the file it names.
template <typename Kind>
void ExpectError(const std::function<void()>& action, const std::string& message, const std::string& subject = "") {
    // The handlers are tried in order, so `Kind` must stand before `std::exception`: an error of
    // the expected type, or one derived from it, is checked in the first, and another standard
    // exception becomes a failure with its text instead of ending the test.
    try {
        action();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const Kind& error) {
        EXPECT_EQ(error.Message(), message);
        // Without a `subject` the file named by the error goes unchecked; callers that care about
        // it pass the path or folder expected.
        if (!subject.empty()) {
            EXPECT_EQ(error.Subject(), subject);
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "other error: " << error.what();
    }
}

class PrepareSongSourceTest : public TempDirTest {
protected:
    // Fails the build of a file holding `content`: the error, the same
    // bytes afterwards, and no other file beside it.
    template <typename Kind>
    void ExpectRefused(const std::string& path, const std::string& content, const std::string& message) {
        // `Kind` cannot be deduced from the arguments, so callers name it. The content is compared
        // after the error, when a half-done rewrite would show, and the count of one holds only if
        // the song is alone in the test's folder.
        ExpectError<Kind>([&] { PrepareSongSource(path); }, message);
        EXPECT_EQ(ReadBytes(path), content);
        EXPECT_EQ(FolderEntries(Dir()).size(), 1u);
    }
};

// `before` and `after` are whole file contents, byte for byte. `name` becomes the end of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct RewriteCase {
    const char* name;
    std::string before;
    std::string after;
};

// The fixture already brings its own test base, so the parameter comes in through
// `WithParamInterface` rather than `TestWithParam`, which would add a second one.
class RewriteTest : public PrepareSongSourceTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(RewriteTest, PutsTheOriginLineFirst) {
    // Read whole, and in pieces that split every line end.
    for (const std::size_t piece : {kSongPiece, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        const std::string path = PathOf("tune.asm");
        // Written anew for each piece size, since the pass before has already put an origin line
        // into the file.
        WriteBytes(path, GetParam().before);
        PrepareSongSource(path, piece);
        // The result may not depend on the piece size. In pieces of one byte the CR and LF of
        // "a\r\nb\r\n" come in separate reads, yet must still count as one line end, not two.
        EXPECT_EQ(ReadBytes(path), GetParam().after) << "pieces of " << piece;
        EXPECT_EQ(FolderEntries(Dir()), std::vector<std::string>{"tune.asm"});
    }
}

// CR LF, a lone CR and a lone LF each end a line and come out as CR LF; a last line without an end
// gets one. LF before CR is two ends, so "a\n\rb" gains an empty line between a and b. Other bytes
// pass unchanged, which leaves a byte order mark after the origin line, no longer at the file's
// start.
INSTANTIATE_TEST_SUITE_P(
    Sources, RewriteTest,
    ::testing::Values(RewriteCase{"Empty", "", "org #d500\r\n"},
                      RewriteCase{"OneLineNoEnd", "nop", "org #d500\r\nnop\r\n"},
                      RewriteCase{"LfEnds", "a\nb\n", "org #d500\r\na\r\nb\r\n"},
                      RewriteCase{"CrEnds", "a\rb\r", "org #d500\r\na\r\nb\r\n"},
                      RewriteCase{"LfCr", "a\n\rb", "org #d500\r\na\r\n\r\nb\r\n"},
                      RewriteCase{"CrLfLastLine", "a\r\nb\r\n", "org #d500\r\na\r\nb\r\n"},
                      RewriteCase{"AlreadyBegun", "org #d500\r\nnop\r\n", "org #d500\r\norg #d500\r\nnop\r\n"},
                      RewriteCase{"ByteOrderMark", "\xEF\xBB\xBFnop\n", "org #d500\r\n\xEF\xBB\xBFnop\r\n"},
                      RewriteCase{"ShiftJisComment", "; \x83\x5C\x83\x93\x83\x4F\r\n",
                                  "org #d500\r\n; \x83\x5C\x83\x93\x83\x4F\r\n"},
                      RewriteCase{"AllHighBytes", "\x80\xFF\xFE\x81\x40", "org #d500\r\n\x80\xFF\xFE\x81\x40\r\n"},
                      RewriteCase{"CrAlone", "\r", "org #d500\r\n\r\n"},
                      RewriteCase{"CrLfCrLf", "\r\n\r\n", "org #d500\r\n\r\n\r\n"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrepareSongSourceTest, BuildingTwiceInsertsTwice) {
    const std::string path = PathOf("tune.asm");
    WriteBytes(path, "nop\n");
    PrepareSongSource(path);
    PrepareSongSource(path);
    // An origin line already there is ordinary text to the rewrite: it is neither recognised nor
    // replaced, so each call adds one more.
    EXPECT_EQ(ReadBytes(path), "org #d500\r\norg #d500\r\nnop\r\n");
}

TEST_F(PrepareSongSourceTest, MissingFileOrFolderCannotBeOpened) {
    const std::string missing = PathOf("missing.asm");
    ExpectError<EFOpenError>([&] { PrepareSongSource(missing); },
                             messages::WithPath(messages::kFileOpenError, missing));
    // The failed call must not leave an empty file under the missing name.
    EXPECT_FALSE(FileExists(missing));
    std::filesystem::create_directory(PathOf("folder.asm"));
    ExpectError<EFOpenError>([&] { PrepareSongSource(PathOf("folder.asm")); },
                             messages::WithPath(messages::kFileOpenError, PathOf("folder.asm")));
    EXPECT_EQ(FolderEntries(Dir()), std::vector<std::string>{"folder.asm"});
}

TEST_F(PrepareSongSourceTest, DevicesAndPipesCannotBeOpened) {
#ifdef _WIN32
    const std::vector<std::string> devices = {
        "NUL", "CON", "COM1", "NUL.asm", PathOf("NUL.asm"), "\\\\.\\pipe\\zelq-none"};
#else
    // No one writes to this pipe, so a plain blocking open for reading would wait for ever; the
    // refusal has to come without such a wait. /dev/zero, for its part, has no end to read to.
    const std::string fifo = PathOf("fifo.asm");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::vector<std::string> devices = {"/dev/null", "/dev/zero", fifo};
#endif
    for (const auto& device : devices)
        ExpectError<EFOpenError>([&] { PrepareSongSource(device); },
                                 messages::WithPath(messages::kFileOpenError, device));
}

TEST_F(PrepareSongSourceTest, NulByteIsRefusedWhereverItComes) {
    // First, or in the last piece read, after the rest was written anew.
    const std::string path = PathOf("utf16.asm");
    // Each line is 19 bytes, so the loop stops at 158 lines, 3002 bytes, and the NUL comes last as
    // byte 3003. In pieces of 64 that is the 47th read, after 46 full ones of 2944 bytes in all.
    std::string late;
    while (late.size() < 3000) late += "        nop ; tune\n";
    // The length 8 is given because a string built from the literal alone would stop at its first
    // NUL, after three bytes.
    for (const std::string& content : {std::string("\xFF\xFEn\0o\0p\0", 8), late + std::string(1, '\0')}) {
        for (const std::size_t piece : {kSongPiece, std::size_t{64}}) {
            WriteBytes(path, content);
            ExpectError<EReadError>([&] { PrepareSongSource(path, piece); },
                                    messages::WithPath(messages::kNulByteError, path));
            // Compared as a bool, so a failure does not print thousands of bytes.
            EXPECT_TRUE(ReadBytes(path) == content);
            EXPECT_EQ(FolderEntries(Dir()).size(), 1u);
        }
    }
}

TEST_F(PrepareSongSourceTest, HugeFileIsRefusedFromWhatItBeginsWith) {
    // Zeros, but no read of the whole: a file of 5 GiB, and one that looks
    // like 11 bytes to anything that keeps only the low 32 bits of the size.
    for (const std::uint64_t size : {std::uint64_t{5} << 30, (std::uint64_t{4} << 30) + 11}) {
        const std::string path = PathOf("huge.asm");
        MakeSparseFile(path, size);
        ExpectError<EReadError>([&] { PrepareSongSource(path); }, messages::WithPath(messages::kNulByteError, path),
                                path);
        // The size stands in for the content here, since reading gigabytes back would cost what
        // the test says must not happen.
        EXPECT_EQ(std::filesystem::file_size(path), size);
        EXPECT_EQ(FolderEntries(Dir()).size(), 1u);
        std::filesystem::remove(path);
    }
}

TEST_F(PrepareSongSourceTest, ReadOnlyFileCannotBeCreated) {
    const std::string path = PathOf("tune.asm");
    WriteBytes(path, "nop\n");
    SetReadOnly(path);
#ifndef _WIN32
    // Permission bits do not stop root from writing, so the refusal expected below would not come.
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files; the build driver test covers this";
#endif
    // A read-only file still opens for reading, so the error is that of creating the file, not of
    // opening it.
    ExpectRefused<EFCreateError>(path, "nop\n", messages::WithPath(messages::kFileCreateError, path));
}

TEST_F(PrepareSongSourceTest, HiddenSystemAndHeldOpenFilesCannotBeCreated) {
    if (!HeldOpen::Supported()) GTEST_SKIP() << "no share modes or DOS attributes here";
    const std::string path = PathOf("tune.asm");
    const std::string message = messages::WithPath(messages::kFileCreateError, path);
    WriteBytes(path, "nop\n");
    {
        // The file is held only within this block; it must be let go before the attributes are
        // tried, or the holder could be the cause of their refusals.
        HeldOpen reader(path);
        ExpectRefused<EFCreateError>(path, "nop\n", message);
    }
    if (SetHidden(path)) ExpectRefused<EFCreateError>(path, "nop\n", message);
    // A fresh file drops the hidden attribute, so that the system attribute is tried alone.
    std::filesystem::remove(path);
    WriteBytes(path, "nop\n");
    if (SetSystem(path)) ExpectRefused<EFCreateError>(path, "nop\n", message);
}

TEST_F(PrepareSongSourceTest, FullDiskKeepsTheFormerContent) {
    const std::string disk = SmallDiskFolder();
    if (disk.empty()) GTEST_SKIP() << "no small disk mounted (ZELQ_SMALL_DISK, mounted only as root)";
    const std::string path = JoinPath(disk, "tune.asm");
    // Lines of 28 bytes, 10715 of them, make 300020 bytes: more than four times the 64 KiB given
    // to `FillDisk`. The song must be written before the disk is filled.
    std::string content;
    while (content.size() < 300000) content += "        ld a,(ix+12) ; tune\n";
    WriteBytes(path, content);
    FillDisk(disk, 64 * 1024);
#ifdef _WIN32
    ExpectError<EWriteError>([&] { PrepareSongSource(path); }, std::string(messages::kWriteError), path);
#else
    // It is the file beside the song that has no room: its folder is named.
    const std::string folder = ExtractFilePath(path);
    ExpectError<EWriteError>([&] { PrepareSongSource(path); }, messages::WithPath(messages::kFolderWriteError, folder),
                             folder);
#endif
    EXPECT_EQ(ReadBytes(path), content);
    // The filler is expected in the list; a third name would be an unfinished copy left behind.
    EXPECT_EQ(FolderEntries(disk), (std::vector<std::string>{"filler", "tune.asm"}));
    // This folder lies on the small disk, not in the test's own fresh folder, so its files are
    // removed by hand.
    std::filesystem::remove(JoinPath(disk, "filler"));
    std::filesystem::remove(path);
}

#ifdef _WIN32
TEST_F(PrepareSongSourceTest, SwapKeepsCreationTimeAndAttributes) {
    const std::string path = PathOf("tune.asm");
    WriteBytes(path, "nop\n");
    FILETIME created{};
    // Only the high half of the 64-bit time is set; the low half stays zero, and both are compared
    // at the end.
    created.dwHighDateTime = 0x01C0A000;  // in 2001
    {
        HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SetFileTime(file, &created, nullptr, nullptr);
        // The handle shares reading only, so it has to be closed before the rewrite needs to write
        // or replace the file.
        CloseHandle(file);
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    WIN32_FILE_ATTRIBUTE_DATA before{};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before));
    // Read back before the rewrite, to tell what the file system never stored from what the swap
    // lost.
    const bool timeKept = before.ftCreationTime.dwHighDateTime == created.dwHighDateTime;
    const bool attributeKept = (before.dwFileAttributes & FILE_ATTRIBUTE_NOT_CONTENT_INDEXED) != 0;
    PrepareSongSource(path);
    EXPECT_EQ(ReadBytes(path), "org #d500\r\nnop\r\n");
    EXPECT_EQ(FolderEntries(Dir()), std::vector<std::string>{"tune.asm"});
    WIN32_FILE_ATTRIBUTE_DATA after{};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &after));
    // Compared with the attributes read back, not those asked for, so this holds even where the
    // file system dropped some.
    EXPECT_EQ(after.dwFileAttributes, before.dwFileAttributes);
    // Wine on a Linux file system can set neither (its files have no
    // settable creation time, and it stores only the hidden and system
    // attributes): there the swap is shown to keep the content alone.
    if (!timeKept || !attributeKept) GTEST_SKIP() << "this file system keeps no set creation time or attribute";
    EXPECT_EQ(after.ftCreationTime.dwHighDateTime, created.dwHighDateTime);
    EXPECT_EQ(after.ftCreationTime.dwLowDateTime, created.dwLowDateTime);
}
#endif

TEST_F(PrepareSongSourceTest, FileGoneSinceTheReadIsNotCreated) {
    // The replacement of a file that vanished after it was read.
    const std::string path = PathOf("gone.asm");
    // Constructing the replacement directly passes over the reading step, which would have raised
    // `EFOpenError` for a missing file. The constructor itself must throw.
    ExpectError<EFCreateError>([&] { ReplacementFile file(path); },
                               messages::WithPath(messages::kFileCreateError, path), path);
    EXPECT_TRUE(FolderEntries(Dir()).empty());
}

#ifndef _WIN32
TEST_F(PrepareSongSourceTest, ModeIsKeptAndLinksStayLinks) {
    const std::string path = PathOf("tune.asm");
    WriteBytes(path, "nop\n");
    // A mode with execute bits, which a file newly created with 0644 or 0600 would not have, so a
    // match shows the mode was carried over.
    ASSERT_EQ(chmod(path.c_str(), 0751), 0);
    const std::string link = PathOf("link.asm");
    // The target is relative and is resolved from the link's own folder.
    std::filesystem::create_symlink("tune.asm", link);
    // Called through the link: a replacement renamed over this path itself would turn the link
    // into a plain file and leave tune.asm as it was.
    PrepareSongSource(link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(path), "org #d500\r\nnop\r\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, so a regular file's 0100751 compares as 0751, with the
    // set-id and sticky bits still included.
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    EXPECT_EQ(FolderEntries(Dir()), (std::vector<std::string>{"link.asm", "tune.asm"}));
}
#endif

}  // namespace
