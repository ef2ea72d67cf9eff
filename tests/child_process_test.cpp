// The start of a program kept as a child (the Linux program's builds): its
// output through pipes, its end seen and reaped, a start that fails
// reported with the system's reason and leaving no child behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/poll.h>
#include <unistd.h>

#include "assembler_test.h"
#include "files.h"
#include "process_posix.h"

namespace {

class ChildProcessTest : public AssemblerTest {
protected:
    void SetUp() override {
        AssemblerTest::SetUp();
        SetEnvironment("ZELQ_STAND_IN_SCRIPT", "1");
    }
    void TearDown() override {
        SetEnvironment("ZELQ_STAND_IN_SCRIPT", "");
        AssemblerTest::TearDown();
    }

    // Everything the child writes on its pipe `fd`, until the pipe closes.
    static std::string ReadAll(int fd) {
        std::string text;
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) {
                text.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0) {
                return text;
            } else if (errno == EAGAIN) {
                // EAGAIN means only that a non-blocking pipe has nothing yet; the poll without
                // limit sleeps until bytes or the closing arrive, instead of spinning.
                pollfd ready{fd, POLLIN, 0};
                poll(&ready, 1, -1);
            } else if (errno != EINTR) {
                // Another read error ends with the text so far, which the comparison then shows;
                // EINTR matches no branch and is simply read again.
                return text;
            }
        }
    }
};

TEST_F(ChildProcessTest, PipedOutputAndHowItEnded) {
    struct Case {
        const char* script;
        std::string output, error;
        // The code is the exit status, or the signal's number when `signaled` is true: `;!exit 3`
        // gives {false, 3}, `;!signal 9` gives {true, 9}.
        ChildExit exit;
    };
    const Case cases[] = {
        {";!out hello\n;!err oops\n", "hello\n", "oops\n", {false, 0}},
        {";!out partly\n;!exit 3\n", "partly\n", "", {false, 3}},
        {";!err ended\n;!signal 9\n", "", "ended\n", {true, SIGKILL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string song = PathOf("tune.asm");
        WriteBytes(song, c.script);
        std::error_code reason;
        std::optional<ChildProcess> child =
            ChildProcess::Start(StandInAssembler(), {{song, true}}, ChildProcess::Output::Piped, reason);
        ASSERT_TRUE(child) << reason.message();
        // The pipes are drained one after the other, so a script's error text must fit in its
        // pipe: a child blocked there would never close its output.
        EXPECT_EQ(ReadAll(child->OutputFd()), c.output);
        EXPECT_EQ(ReadAll(child->ErrorFd()), c.error);
        ASSERT_GE(child->EndFd(), 0);
        pollfd end{child->EndFd(), POLLIN, 0};
        ASSERT_EQ(poll(&end, 1, -1), 1);  // readable once it has ended, before it is reaped
        // The poll above has seen the end, so this reap must give a result at once; afterwards the
        // end descriptor is gone.
        const std::optional<ChildExit> exit = child->Reap(false);
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->signaled, c.exit.signaled);
        EXPECT_EQ(exit->code, c.exit.code);
        EXPECT_EQ(child->EndFd(), -1);
        EXPECT_FALSE(HasChildProcesses());
    }
    EXPECT_EQ(SignalName(SIGKILL), "SIGKILL");
}

TEST_F(ChildProcessTest, StartThatFailsGivesTheReasonAndLeavesNoChild) {
    const std::string notAProgram = PathOf("not-a-program");
    WriteBytes(notAProgram, "text\n");  // without the execute bits
    const std::pair<std::string, std::errc> cases[] = {
        {PathOf("missing"), std::errc::no_such_file_or_directory},
        {notAProgram, std::errc::permission_denied},
    };
    for (const auto& [program, expected] : cases) {
        // Both output modes must report the same reason, as must the detached start below.
        for (const ChildProcess::Output output : {ChildProcess::Output::Piped, ChildProcess::Output::Inherited}) {
            SCOPED_TRACE(program);
            std::error_code reason;
            EXPECT_FALSE(ChildProcess::Start(program, {}, output, reason));
            EXPECT_EQ(reason, expected);
            EXPECT_FALSE(HasChildProcesses());
        }
        const StartResult detached = StartProgram(program, {});
        EXPECT_FALSE(detached.started);
        EXPECT_EQ(detached.reason, expected);
    }
    EXPECT_TRUE(NothingStarted());
}

}  // namespace
