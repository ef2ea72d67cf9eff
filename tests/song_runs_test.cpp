// Builds of one file started at the same time, as real programs: each run
// sees what the one before it wrote.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "assembler_test.h"
#include "files.h"
#include "system.h"

namespace {

class SongRunsTest : public AssemblerTest {};

// The lines of `text` at its start that are the origin line.
int LeadingOriginLines(const std::string& text) {
    const std::string origin = "org #d500\r\n";
    int count = 0;
    for (std::size_t at = 0; text.compare(at, origin.size(), origin) == 0; at += origin.size()) ++count;
    return count;
}

TEST_F(SongRunsTest, TwoRunsOnOneFileGiveTwoOriginLines) {
    // A song large enough that the read and the replace of one run take a
    // while, so that two runs started together overlap unless one waits.
    std::string song;
    while (song.size() < (1u << 20)) song += "        ld a,(ix+12) ; tune\n";
    constexpr int kPairs = 20;
    std::vector<std::string> paths;
    for (int pair = 0; pair < kPairs; ++pair) {
        paths.push_back(PathOf("pair" + std::to_string(pair) + ".asm"));
        WriteBytes(paths.back(), song);
    }
    const std::string driver = TestProgramFolder() + ProgramFile("compile_driver");
    std::vector<RunResult> results(2 * kPairs);
    std::vector<std::thread> runs;
    for (int run = 0; run < 2 * kPairs; ++run)
        runs.emplace_back([&, run] { results[run] = RunProgram(driver, {paths[run / 2]}, Dir()); });
    for (auto& run : runs) run.join();
    for (int run = 0; run < 2 * kPairs; ++run) EXPECT_EQ(results[run].exitCode, 0) << results[run].output;
    for (const auto& path : paths) EXPECT_EQ(LeadingOriginLines(ReadBytes(path)), 2) << path;
    Records(2 * kPairs);
}

}  // namespace
