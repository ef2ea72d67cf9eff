// The whole build of one file: in-process with a recording status, and
// through the build driver copied into a folder of its own, which shows
// where the assembler is looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "assembler_test.h"
#include "exceptions.h"
#include "files.h"
#include "messages.h"
#include "song_build.h"
#include "tested_assembler.h"

namespace fs = std::filesystem;

namespace {

// Keeps every text in the order it was shown, so a comparison also catches a path shown twice or
// not at all.
class RecordedStatus : public StatusText {
public:
    void SetStatusText(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// What the build driver printed, without the system's reason, whose words
// are the system's own.
std::string WithoutReason(const std::string& output) {
    // Cuts at the first "reason=": "error=x\nreason=y\n" becomes "error=x\n". Output without a
    // reason comes back whole.
    const std::size_t at = output.find("reason=");
    return at == std::string::npos ? output : output.substr(0, at);
}

// Tests that call CompileFile directly need only the temporary folder; those that run the driver
// call LayOut first, which fills the four paths below.
class CompileFileTest : public AssemblerTest {
protected:
    // A folder "tool" with the build driver and, if wanted, the stand-in
    // assembler beside it; a folder "songs" with tune.asm.
    void LayOut(bool withAssembler, const std::string& toolFolder = "tool") {
        tool_ = PathOf(toolFolder);
        songs_ = PathOf("songs");
        // The tool folder may be several levels deep, as in the long path test, so its parents are
        // made too.
        fs::create_directories(tool_);
        fs::create_directory(songs_);
        driver_ = JoinPath(tool_, ProgramFile("compile_driver"));
        // The driver is copied because it looks for the assembler in its own folder: run from the
        // tests' folder it would not show whether one had been laid beside it.
        fs::copy_file(TestProgramFolder() + ProgramFile("compile_driver"), driver_);
        if (withAssembler) fs::copy_file(StandInAssembler(), JoinPath(tool_, AssemblerName()));
        song_ = JoinPath(songs_, "tune.asm");
        WriteBytes(song_, "nop\n");
    }

    std::string tool_, songs_, driver_, song_;
};

TEST_F(CompileFileTest, ShowsThePathRewritesAndStarts) {
    const std::string path = PathOf("tune.asm");
    WriteBytes(path, "nop\n");
    RecordedStatus status;
    CompileFile(path, StandInAssembler(), status);
    // The second build does not look for an origin line already there, so the song ends with two:
    // each run adds one before the text it finds.
    CompileFile(path, StandInAssembler(), status);
    EXPECT_EQ(status.shown, (std::vector<std::string>{path, path}));
    EXPECT_EQ(ReadBytes(path), "org #d500\r\norg #d500\r\nnop\r\n");
    const auto records = Records(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["arg1"], path);
    // The arguments are the source, `-o` and the output base, so arg3 is the path without its
    // extension.
    EXPECT_EQ(records[1]["arg3"], PathOf("tune"));
}

// The path is shown before the source is opened, so it appears even for a file that does not
// exist.
TEST_F(CompileFileTest, FailedPreparationStartsNothing) {
    const std::string path = PathOf("missing.asm");
    RecordedStatus status;
    EXPECT_THROW(CompileFile(path, StandInAssembler(), status), EFOpenError);
    EXPECT_EQ(status.shown, std::vector<std::string>{path});
    EXPECT_TRUE(NothingStarted());
}

TEST_F(CompileFileTest, AssemblerIsTheOneBesideTheProgram) {
    LayOut(true);
    // The run's current folder is neither the tool's nor the song's, so an assembler that is found
    // can only have been found through the driver's own path.
    const RunResult run = RunProgram(driver_, {song_}, Dir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "status=" + song_ + "\n");
    EXPECT_EQ(ReadBytes(song_), "org #d500\r\nnop\r\n");
    const auto records = Records(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(fs::path(records[0]["arg0"]).filename().string(), AssemblerName());
    EXPECT_EQ(fs::path(records[0]["arg0"]).parent_path(), fs::path(tool_));
    EXPECT_EQ(records[0]["arg1"], song_);
    EXPECT_EQ(records[0]["arg3"], JoinPath(songs_, "tune"));
}

TEST_F(CompileFileTest, LongProgramPathIsFetchedWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows starts no program from a path longer than 260 bytes";
#endif
    // More than the 256 bytes a fixed buffer would hold.
    const std::string part(60, 'd');
    // Five names of 60 bytes and four separators make 304 bytes, while each name alone stays
    // within the usual limit of 255 for one folder name.
    LayOut(true, part + kSeparator + part + kSeparator + part + kSeparator + part + kSeparator + part);
    // Guards the test itself: with a shorter path it would pass without testing anything.
    ASSERT_GT(driver_.size(), 300u);
    const RunResult run = RunProgram(driver_, {song_}, Dir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto records = Records(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(fs::path(records[0]["arg0"]), fs::path(JoinPath(tool_, AssemblerName())));
}

TEST_F(CompileFileTest, RelativeArgumentIsUsedAsGiven) {
    LayOut(true);
    // Run in the song's folder, since the bare name means nothing elsewhere. The name must reach
    // both the status and the assembler unchanged, which works only if the assembler starts in the
    // same folder; the recorded cwd checks that.
    const RunResult run = RunProgram(driver_, {"tune.asm"}, songs_);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "status=tune.asm\n");
    EXPECT_EQ(ReadBytes(song_), "org #d500\r\nnop\r\n");
    const auto records = Records(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["arg1"], "tune.asm");
    EXPECT_EQ(records[0]["arg3"], "tune");
    EXPECT_EQ(fs::path(records[0]["cwd"]), fs::path(songs_));
}

// The Windows program starts the name beside it and reports the failed
// start, after the rewrite; the Linux program looks before it touches the
// song, and names the folder it looked in.
TEST_F(CompileFileTest, NoAssemblerBesideTheProgramIsReported) {
    LayOut(false);
    const RunResult run = RunProgram(driver_, {song_}, Dir());
    EXPECT_EQ(run.exitCode, 1);
    if (kTestedAssembler.missingIsError) {
        // No status line comes first: the lookup fails before the build has shown the path, and
        // the song keeps its bare "\n".
        EXPECT_EQ(run.output, "error=" + messages::WithPath(messages::kNoAssemblerError, tool_) + "\n");
        EXPECT_EQ(ReadBytes(song_), "nop\n");
    } else {
        // Here the build got as far as the start, so the path was shown and the song rewritten;
        // the error names the assembler's full path, not its folder.
        EXPECT_EQ(WithoutReason(run.output),
                  "status=" + song_ +
                      "\nerror=" + messages::WithPath(messages::kExecError, JoinPath(tool_, AssemblerName())) + "\n");
        EXPECT_EQ(ReadBytes(song_), "org #d500\r\nnop\r\n");
    }
}

TEST_F(CompileFileTest, FileTheUserMayNotWriteIsUntouched) {
    LayOut(true);
    SetReadOnly(song_);
    // A privileged user may write a read-only file all the same, so the driver is run without that
    // right; otherwise the rewrite would succeed under root.
    const RunResult run = RunProgram(driver_, {song_}, Dir(), /*withoutFileOverride=*/true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(WithoutReason(run.output),
              "status=" + song_ + "\nerror=" + messages::WithPath(messages::kFileCreateError, song_) + "\n");
    EXPECT_EQ(ReadBytes(song_), "nop\n");
    // The failed rewrite must leave no temporary file beside the song either.
    EXPECT_EQ(FolderEntries(songs_), std::vector<std::string>{"tune.asm"});
    EXPECT_TRUE(NothingStarted());
}

#ifndef _WIN32
// One way for a start to fail. The reason must come through to EExecError unchanged, and
// `seenBefore` decides whether the song's times may have moved.
struct UnstartableCase {
    const char* name;
    std::function<void(const std::string&)> make;  // makes the assembler at the path
    std::errc reason;
    bool seenBefore;  // refused before the song is touched, else undone after the start
};

void Script(const std::string& path, const std::string& text, fs::perms perms) {
    // The text is written before the mode is set, because a mode such as owner_read would refuse
    // the writing.
    WriteBytes(path, text);
    fs::permissions(path, perms);
}

class UnstartableAssemblerTest : public AssemblerTest, public ::testing::WithParamInterface<UnstartableCase> {};

TEST_P(UnstartableAssemblerTest, LeavesTheSongAsItWas) {
    // Alone, and with a second link, which is written in place.
    for (const bool linked : {false, true}) {
        const std::string song = PathOf("tune.asm"), link = PathOf("link.asm"), assembler = PathOf("rasm");
        fs::remove(link);
        // The second round meets what the first one made: a folder, or a script that may not be
        // written over. remove_all clears either.
        fs::remove_all(assembler);
        WriteBytes(song, "nop\n");
        if (linked) fs::create_hard_link(song, link);
        GetParam().make(assembler);
        // Taken after the song is written and linked, so that any difference found later comes
        // from the build alone.
        struct stat before {};
        ASSERT_EQ(stat(song.c_str(), &before), 0);
        RecordedStatus status;
        try {
            CompileFile(song, assembler, status);
            ADD_FAILURE() << "started";
        } catch (const EExecError& error) {
            EXPECT_EQ(error.Reason(), std::make_error_code(GetParam().reason)) << error.Reason().message();
            EXPECT_EQ(error.Subject(), assembler);
        }
        EXPECT_EQ(ReadBytes(song), "nop\n");
        struct stat after {};
        ASSERT_EQ(stat(song.c_str(), &after), 0);
        // The same file: its inode, links and mode; untouched where the
        // start was seen to fail before.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // Only a linked song whose start fails after the rewrite is left out: it was written in
        // place and then written back, which moves its time. A song without a second link gets its
        // former file back, with the old time.
        if (GetParam().seenBefore || !linked) {
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        }
        // The song, the assembler, the link, the stand-in's records: nothing
        // left beside them.
        std::vector<std::string> expected = {"rasm", "records", "tune.asm"};
        // The entries are compared in sorted order, and "link.asm" comes before "rasm".
        if (linked) expected.insert(expected.begin(), "link.asm");
        EXPECT_EQ(FolderEntries(Dir()), expected) << (linked ? "linked" : "alone");
    }
}

// The first three can be told from the file before anything is started: no execute bit, an
// interpreter that does not exist (hence "no such file" although the script is there), a folder.
// The last looks like a program and is refused only by the start itself, so it is the one that
// exercises the undo.
INSTANTIATE_TEST_SUITE_P(
    Ways, UnstartableAssemblerTest,
    ::testing::Values(UnstartableCase{"NotExecutable",
                                      [](const std::string& at) { Script(at, "#!/bin/sh\n", fs::perms::owner_read); },
                                      std::errc::permission_denied, true},
                      UnstartableCase{
                          "MissingInterpreter",
                          [](const std::string& at) { Script(at, "#!/nowhere/sh -e\n", fs::perms::owner_all); },
                          std::errc::no_such_file_or_directory, true},
                      UnstartableCase{"Folder", [](const std::string& at) { fs::create_directory(at); },
                                      std::errc::permission_denied, true},
                      UnstartableCase{"OtherFormat",
                                      [](const std::string& at) {
                                          // The literal is split because "\x7fELF" would read the
                                          // E as another hex digit of the escape. The six bytes
                                          // begin an ELF file, and the 64 bytes of 0xff after them
                                          // make the rest of its header invalid.
                                          Script(at,
                                                 std::string("\x7f"
                                                             "ELF\x02\x01",
                                                             6) +
                                                     std::string(64, '\xff'),
                                                 fs::perms::owner_all);
                                      },
                                      std::errc::executable_format_error, false}),
    [](const auto& param) { return std::string(param.param.name); });
#endif

}  // namespace
