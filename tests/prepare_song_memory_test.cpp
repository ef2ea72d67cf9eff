// What a rewrite holds in memory, and how it fails when memory runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "crlf_stream.h"
#include "exceptions.h"
#include "file_io.h"
#include "files.h"
#include "memory_budget.h"
#include "song_build.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t kMiB = 1 << 20;
constexpr std::size_t kSize = 8 * kMiB;

std::string LinesOf(std::size_t length) {
    std::string line(length - 1, 'x');
    line += '\n';
    std::string text;
    text.reserve(kSize);
    while (text.size() + length <= kSize) text += line;
    return text;
}

struct Shape {
    const char* name;
    std::string text;
};

const Shape kShapes[] = {
    {"OneLineWithoutEnd", std::string(kSize, 'x')},
    {"OrdinaryLines", LinesOf(40)},
    {"LongLineBetweenShortOnes", "a\n" + std::string(kSize, 'x') + "\nb"},
    {"LinesOfTwoPieces", LinesOf(2 * kMiB)},
};

class PrepareSongMemoryTest : public TempDirTest {};

// The pieces in flight: one being written while the next is read, where a
// second thread reads ahead; else one.
const std::size_t kSlots = ReadAheadOnThread() ? 2 : 1;
// A piece to check the song with, the pieces in flight with the room for
// their changed line ends, small change: the same for a song of any size.
const std::size_t kHeld = kSongPiece + kSlots * (kSongPiece + CrLfStream::RoomFor(kSongPiece)) + 256 * 1024;

TEST_F(PrepareSongMemoryTest, HoldsTheSameWhateverTheSizeAndLineLengths) {
    for (const auto& shape : kShapes) {
        const std::string path = PathOf("tune.asm");
        WriteBytes(path, shape.text);
        std::size_t peak = 0;
        {
            MemoryBudget budget(kHeld);
            EXPECT_NO_THROW(PrepareSongSource(path)) << shape.name;
            peak = budget.Peak();
        }
        EXPECT_LE(peak, kHeld) << shape.name;
        std::string expected = "org #d500\r\n";
        for (std::size_t at = 0; at < shape.text.size();) {
            const std::size_t end = std::min(shape.text.find('\n', at), shape.text.size());
            expected.append(shape.text, at, end - at) += "\r\n";
            at = end + 1;
        }
        EXPECT_TRUE(ReadBytes(path) == expected) << shape.name;
    }
}

struct Shortage {
    const char* step;
    std::size_t budget;  // beyond what the test holds
    bool readFails;      // else the write fails
};

TEST_F(PrepareSongMemoryTest, RunningOutIsTheErrorOfTheStepAndLeavesTheFile) {
    const Shortage shortages[] = {
        {"piece to check with", kSongPiece / 2, true},
        {"pieces in flight", (1 + kSlots) * kSongPiece - 64 * 1024, true},
        {"room for the changed line ends", (1 + kSlots) * kSongPiece + 64 * 1024, false},
    };
    for (const auto& shape : kShapes) {
        for (const auto& shortage : shortages) {
            const std::string path = PathOf("tune.asm");
            WriteBytes(path, shape.text);
            const std::string where = std::string(shape.name) + ", " + shortage.step;
            {
                MemoryBudget budget(shortage.budget);
                try {
                    PrepareSongSource(path);
                    ADD_FAILURE() << where << ": no error";
                } catch (const EReadError&) {
                    EXPECT_TRUE(shortage.readFails) << where << ": read error";
                } catch (const EWriteError&) {
                    EXPECT_FALSE(shortage.readFails) << where << ": write error";
                } catch (const std::exception& error) {
                    ADD_FAILURE() << where << ": " << typeid(error).name();
                }
            }
            EXPECT_TRUE(ReadBytes(path) == shape.text) << where;
            EXPECT_EQ(FolderEntries(Dir()), std::vector<std::string>{"tune.asm"}) << where;
        }
    }
}

}  // namespace
