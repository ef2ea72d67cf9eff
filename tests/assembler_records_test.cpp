// The tests' reader of the stand-in's records. On Windows a file just
// renamed into place cannot be opened while the handle that renamed it is
// still open, since that handle holds the right to delete it; a reader that
// took such a record for an empty one failed a test now and then.
#include "assembler_records.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "files.h"
#include "temp_dir.h"

namespace {

// A handle as the one a rename holds on its file: delete access, all sharing.
class RenamingHandle {
public:
    explicit RenamingHandle(const std::string& path)
        : handle_(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr)) {}
    ~RenamingHandle() { Close(); }
    RenamingHandle(const RenamingHandle&) = delete;
    RenamingHandle& operator=(const RenamingHandle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Close() {
        if (IsOpen()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

class AssemblerRecordsTest : public TempDirTest {};

TEST_F(AssemblerRecordsTest, RecordStillHeldByItsRenameIsWaitedFor) {
    const std::string record = PathOf("7-100.record");
    WriteBytes(record, "argc=2\narg1=song.asm\n");
    RenamingHandle rename(record);
    ASSERT_TRUE(rename.IsOpen());

    // Seen, and counted as a start, but not yet read: a wait for it is not
    // over while the handle is open, so it takes its whole limit.
    const auto held = RecordedStarts(Dir());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_FALSE(held[0].read);
    const auto limit = std::chrono::milliseconds(200);
    const auto waitStarted = std::chrono::steady_clock::now();
    EXPECT_FALSE(WaitForRecords(Dir(), 1, limit)[0].read);
    EXPECT_GE(std::chrono::steady_clock::now() - waitStarted, limit);

    rename.Close();
    const auto records = WaitForRecords(Dir(), 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].read);
    EXPECT_EQ(records[0]["arg1"], "song.asm");
}

}  // namespace
