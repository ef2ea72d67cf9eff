// A build ended by a signal while it writes a large song: nothing is left
// beside the song, which is either as it was or wholly rewritten. The test
// stops the build driver in the middle of its write, checks that it is
// there, then sends the signal. Linux only (it reads /proc).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "assembler_test.h"
#include "files.h"
#include "poll.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// How long a build driver may take to reach a stage or to end.
constexpr std::chrono::seconds kDriverLimit{120};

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
        while (old_.size() < (48u << 20)) old_ += "        ld a,(ix+12) ; a tune that takes a while\r\n";
        new_ = "org #d500\r\n" + old_;
    }

    // Lays out the song, starts the driver on it and stops it once it is in
    // the case's stage; false when the build went past it first.
    bool StopInStage(Stage stage) {
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
        WriteBytes(song_, old_);
        if (stage != Stage::kRenameWrite) fs::create_hard_link(song_, JoinPath(folder_, "link.asm"));
        const std::string driver = TestProgramFolder() + "compile_driver";
        std::vector<char*> argv = {const_cast<char*>(driver.c_str()), const_cast<char*>(song_.c_str()), nullptr};
        if (posix_spawn(&child_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
        ended_ = false;
        // Looked at without a pause, so that a short stage is not missed;
        // a driver that never gets there is given up after a while.
        const auto deadline = std::chrono::steady_clock::now() + kDriverLimit;
        while (!InStage(stage))
            if (Ended() || std::chrono::steady_clock::now() > deadline) return EndDriver();
        kill(child_, SIGSTOP);
        int status = 0;
        waitpid(child_, &status, WUNTRACED);
        if (WIFSTOPPED(status) && InStage(stage)) return true;
        kill(child_, SIGCONT);
        return EndDriver();
    }

    // Lets the driver end, or ends it once its time is up; false, for
    // StopInStage.
    bool EndDriver() {
        if (!PollUntil([this] { return Ended(); }, kDriverLimit)) {
            kill(child_, SIGKILL);
            int status = 0;
            waitpid(child_, &status, 0);
        }
        return false;
    }

    // Whether the driver has ended (and been reaped, once).
    bool Ended() {
        int status = 0;
        if (!ended_) ended_ = waitpid(child_, &status, WNOHANG) == child_ && !WIFSTOPPED(status);
        return ended_;
    }

    bool InStage(Stage stage) const {
        switch (stage) {
            case Stage::kRenameWrite:
                return WritingBeside(0);
            case Stage::kBackup:
                return WritingBeside(old_.size()) && Head() != "org #d500\r\n";
            case Stage::kInPlaceWrite:
                return Head() == "org #d500\r\n" && FolderEntries(folder_).size() > 2;
        }
        return false;
    }

    // The driver has a file open in the songs' folder, other than the song,
    // that holds some bytes but fewer than the new text (or than `limit`).
    bool WritingBeside(std::size_t limit) const {
        struct stat song {};
        if (stat(song_.c_str(), &song) != 0) return false;
        const std::string fds = "/proc/" + std::to_string(child_) + "/fd";
        std::error_code ignored;
        for (const auto& fd : fs::directory_iterator(fds, ignored)) {
            const std::string target = fs::read_symlink(fd.path(), ignored).string();
            struct stat info {};
            if (target.rfind(folder_ + "/", 0) != 0 || stat(fd.path().c_str(), &info) != 0) continue;
            const auto size = static_cast<std::size_t>(info.st_size);
            if (S_ISREG(info.st_mode) && info.st_ino != song.st_ino && size > 0 && size < (limit ? limit : new_.size()))
                return true;
        }
        return false;
    }

    std::string Head() const {
        std::FILE* file = std::fopen(song_.c_str(), "rb");
        if (file == nullptr) return std::string();
        char head[11] = {};
        const std::size_t got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
        return std::string(head, got);
    }

    std::string folder_, song_, old_, new_;
    pid_t child_ = 0;
    bool ended_ = false;
};

TEST_P(ReplaceSignalTest, LeavesNothingBesideAndNoHalfFile) {
    const SignalCase& test = GetParam();
    bool stopped = false;
    for (int attempt = 0; attempt < 5 && !stopped; ++attempt) stopped = StopInStage(test.stage);
    ASSERT_TRUE(stopped) << "the build never stopped in its write";
    kill(child_, test.signal);
    kill(child_, SIGCONT);
    int status = 0;
    ASSERT_EQ(waitpid(child_, &status, 0), child_);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == test.signal) << "status " << status;
    const bool linked = test.stage != Stage::kRenameWrite;
    const std::vector<std::string> entries =
        linked ? std::vector<std::string>{"link.asm", "tune.asm"} : std::vector<std::string>{"tune.asm"};
    EXPECT_EQ(FolderEntries(folder_), entries);
    const std::string now = ReadBytes(song_);
    EXPECT_TRUE(now == old_ || now == new_) << "a half file of " << now.size() << " bytes";
    // Signals wait for an in-place write to end; a copy being made is dropped.
    if (test.stage == Stage::kInPlaceWrite) {
        EXPECT_TRUE(now == new_);
    }
    if (test.stage == Stage::kBackup) {
        EXPECT_TRUE(now == old_);
    }
    if (linked) {
        EXPECT_TRUE(ReadBytes(JoinPath(folder_, "link.asm")) == now);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ReplaceSignalTest,
    ::testing::Values(SignalCase{"Interrupt", SIGINT, Stage::kRenameWrite},
                      SignalCase{"Terminate", SIGTERM, Stage::kRenameWrite},
                      SignalCase{"HangUp", SIGHUP, Stage::kRenameWrite},
                      SignalCase{"Kill", SIGKILL, Stage::kRenameWrite},
                      SignalCase{"TerminateDuringBackup", SIGTERM, Stage::kBackup},
                      SignalCase{"InterruptInPlace", SIGINT, Stage::kInPlaceWrite},
                      SignalCase{"TerminateInPlace", SIGTERM, Stage::kInPlaceWrite},
                      SignalCase{"HangUpInPlace", SIGHUP, Stage::kInPlaceWrite}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
