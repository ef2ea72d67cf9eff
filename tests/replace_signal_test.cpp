// A build ended by a signal while it writes a song: nothing is left beside
// the song, which is either as it was or wholly rewritten; only SIGKILL in
// the middle of a write into the song itself cuts it, and then the copy
// beside it holds the whole old text. The build driver stops itself in the
// middle of the stage's write (half of its bytes down), the test checks
// that it is there, then sends the signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "assembler_test.h"
#include "files.h"
#include "messages.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

enum class Stage {
    kRenameWrite,   // the new text goes to a file beside the song
    kBackup,        // the song has other links: its old text is being copied beside it
    kInPlaceWrite,  // the song has other links: the new text goes into it
};

struct SignalCase {
    const char* name;
    int signal;
    Stage stage;
};

class ReplaceSignalTest : public AssemblerTest, public ::testing::WithParamInterface<SignalCase> {
protected:
    void SetUp() override {
        AssemblerTest::SetUp();
        folder_ = PathOf("songs");
        fs::create_directory(folder_);
        song_ = JoinPath(folder_, "tune.asm");
        while (old_.size() < (1u << 20)) old_ += "        ld a,(ix+12) ; a tune of some length\r\n";
        new_ = "org #d500\r\n" + old_;
    }
    void TearDown() override {
        if (child_ > 0 && !reaped_) {
            kill(child_, SIGKILL);
            int status = 0;
            waitpid(child_, &status, 0);
        }
        AssemblerTest::TearDown();
    }

    // Lays out the song and starts the driver on it; true once it has
    // stopped itself in the stage's write.
    bool StopInStage(Stage stage) {
        WriteBytes(song_, old_);
        if (stage != Stage::kRenameWrite) fs::create_hard_link(song_, JoinPath(folder_, "link.asm"));
        const std::string driver = TestProgramFolder() + "stopping_compile_driver";
        const std::string where =
            std::string("ZELQ_STOP_IN=") + (stage == Stage::kInPlaceWrite ? "in-place" : "beside");
        std::vector<char*> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
        environment.push_back(const_cast<char*>(where.c_str()));
        environment.push_back(nullptr);
        std::vector<char*> argv = {const_cast<char*>(driver.c_str()), const_cast<char*>(song_.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Said().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int spawned = posix_spawn(&child_, argv[0], &actions, nullptr, argv.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return false;
        int status = 0;
        if (waitpid(child_, &status, WUNTRACED) != child_) return false;
        reaped_ = !WIFSTOPPED(status);
        return WIFSTOPPED(status);
    }

    // What the folder shows of the stage the driver stopped in.
    bool InStage(Stage stage) const {
        const std::size_t entries = FolderEntries(folder_).size();
        switch (stage) {
            case Stage::kRenameWrite:
                // The new file has no name yet where the system makes unnamed ones (O_TMPFILE).
                return entries <= 2 && ReadBytes(song_) == old_;
            case Stage::kBackup:
                // The copy has no name until it is whole.
                return entries == 2 && ReadBytes(song_) == old_;
            case Stage::kInPlaceWrite: {
                // Begun with the new text, and not whole.
                const std::string now = ReadBytes(song_);
                return entries == 3 && now.compare(0, 4, new_, 0, 4) == 0 && now != old_ && now != new_;
            }
        }
        return false;
    }

    // Where the driver's standard output goes.
    std::string Said() const { return PathOf("said.txt"); }

    std::string folder_, song_, old_, new_;
    pid_t child_ = 0;
    bool reaped_ = false;
};

TEST_P(ReplaceSignalTest, LeavesNothingBesideAndNoHalfFile) {
    const SignalCase& test = GetParam();
    ASSERT_TRUE(StopInStage(test.stage)) << "the build never stopped in its write";
    ASSERT_TRUE(InStage(test.stage)) << "stopped, but not in the stage's write: " << FolderEntries(folder_).size()
                                     << " files";
    // SIGQUIT would leave a core file.
    const rlimit noCore{0, 0};
    prlimit(child_, RLIMIT_CORE, &noCore, nullptr);
    kill(child_, test.signal);
    kill(child_, SIGCONT);
    int status = 0;
    ASSERT_EQ(waitpid(child_, &status, 0), child_);
    reaped_ = true;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == test.signal) << "status " << status;
    const bool linked = test.stage != Stage::kRenameWrite;
    std::vector<std::string> entries =
        linked ? std::vector<std::string>{"link.asm", "tune.asm"} : std::vector<std::string>{"tune.asm"};
    const std::string now = ReadBytes(song_);
    if (linked) {
        EXPECT_TRUE(ReadBytes(JoinPath(folder_, "link.asm")) == now);
    }
    if (test.signal == SIGKILL && test.stage == Stage::kInPlaceWrite) {
        // Nothing waits for SIGKILL: the song is cut, and the copy beside it
        // holds the whole old text.
        const std::vector<std::string> left = FolderEntries(folder_);
        ASSERT_EQ(left.size(), 3u);
        const std::string copy = left[0].rfind(".zelq-", 0) == 0 ? left[0] : "";
        ASSERT_FALSE(copy.empty()) << left[0];
        EXPECT_TRUE(ReadBytes(JoinPath(folder_, copy)) == old_);
        return;
    }
    EXPECT_EQ(FolderEntries(folder_), entries);
    EXPECT_TRUE(now == old_ || now == new_) << "a half file of " << now.size() << " bytes";
    // Signals wait for an in-place write to end; a copy being made is dropped.
    if (test.stage == Stage::kInPlaceWrite) {
        EXPECT_TRUE(now == new_);
    }
    if (test.stage == Stage::kBackup) {
        EXPECT_TRUE(now == old_);
    }
}

// A file-size limit (ulimit -f) below the new text's size, met in the middle
// of each way of writing: the write fails with the system's reason, and the
// song keeps its old text, nothing beside it.
TEST_F(ReplaceSignalTest, FileSizeLimitFailsTheWriteAndLeavesTheSong) {
    for (const Stage stage : {Stage::kRenameWrite, Stage::kInPlaceWrite}) {
        ASSERT_TRUE(StopInStage(stage)) << "the build never stopped in its write";
        // Above the old text, below the new one: the old text can be put back.
        const rlimit limit{old_.size() + 5, old_.size() + 5};
        ASSERT_EQ(prlimit(child_, RLIMIT_FSIZE, &limit, nullptr), 0);
        kill(child_, SIGCONT);
        int status = 0;
        ASSERT_EQ(waitpid(child_, &status, 0), child_);
        reaped_ = true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
        EXPECT_NE(ReadBytes(Said()).find("reason=File too large\n"), std::string::npos) << ReadBytes(Said());
        EXPECT_TRUE(ReadBytes(song_) == old_);
        const std::vector<std::string> entries = stage == Stage::kRenameWrite
                                                     ? std::vector<std::string>{"tune.asm"}
                                                     : std::vector<std::string>{"link.asm", "tune.asm"};
        EXPECT_EQ(FolderEntries(folder_), entries);
        fs::remove(JoinPath(folder_, "link.asm"));
    }
}

// Someone else changes the song while the new text is being written beside
// it, or while its copy is made before the new text goes into it: an
// editor's save (a new file renamed over it), an append. The song is left
// as they made it, with the message that says so.
TEST_F(ReplaceSignalTest, SongChangedMeanwhileIsNotOverwritten) {
    const std::string saved = "        nop ; saved by an editor\n";
    const std::string changes[] = {"save", "append"};
    for (const Stage stage : {Stage::kRenameWrite, Stage::kBackup}) {
        for (const std::string& change : changes) {
            ASSERT_TRUE(StopInStage(stage)) << "the build never stopped in its write";
            std::string expected;
            if (change == "save") {
                WriteBytes(JoinPath(folder_, "editor.tmp"), saved);
                fs::rename(JoinPath(folder_, "editor.tmp"), song_);
                expected = saved;
            } else {
                expected = ReadBytes(song_) + saved;
                std::FILE* file = std::fopen(song_.c_str(), "ab");
                ASSERT_NE(file, nullptr);
                std::fputs(saved.c_str(), file);
                std::fclose(file);
            }
            kill(child_, SIGCONT);
            int status = 0;
            ASSERT_EQ(waitpid(child_, &status, 0), child_);
            reaped_ = true;
            const std::string where = change + (stage == Stage::kRenameWrite ? " beside" : " in place");
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << where << ": status " << status;
            EXPECT_NE(ReadBytes(Said()).find("error=" + messages::WithPath(messages::kSongChangedError, song_)),
                      std::string::npos)
                << where << ": " << ReadBytes(Said());
            EXPECT_TRUE(ReadBytes(song_) == expected) << where;
            fs::remove(JoinPath(folder_, "link.asm"));
            EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"tune.asm"}) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, ReplaceSignalTest,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT, Stage::kRenameWrite},
                                           SignalCase{"Terminate", SIGTERM, Stage::kRenameWrite},
                                           SignalCase{"HangUp", SIGHUP, Stage::kRenameWrite},
                                           SignalCase{"Kill", SIGKILL, Stage::kRenameWrite},
                                           SignalCase{"Quit", SIGQUIT, Stage::kRenameWrite},
                                           SignalCase{"BrokenPipe", SIGPIPE, Stage::kRenameWrite},
                                           SignalCase{"TerminateDuringBackup", SIGTERM, Stage::kBackup},
                                           SignalCase{"KillDuringBackup", SIGKILL, Stage::kBackup},
                                           SignalCase{"KillInPlace", SIGKILL, Stage::kInPlaceWrite},
                                           SignalCase{"InterruptInPlace", SIGINT, Stage::kInPlaceWrite},
                                           SignalCase{"TerminateInPlace", SIGTERM, Stage::kInPlaceWrite},
                                           SignalCase{"HangUpInPlace", SIGHUP, Stage::kInPlaceWrite},
                                           SignalCase{"QuitInPlace", SIGQUIT, Stage::kInPlaceWrite}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
