// Tests that start the stand-in assembler: each gets its own folder, and
// the stand-in records its starts in the folder's "records".
#pragma once

#include <filesystem>

#include "assembler_records.h"
#include "system.h"
#include "temp_dir.h"

class AssemblerTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        records_ = PathOf("records");
        std::filesystem::create_directory(records_);
        SetEnvironment("ZELQ_RECORD_DIR", records_);
        SetEnvironment("ZELQ_RELEASE_FILE", "");
    }
    void TearDown() override {
        SetEnvironment("ZELQ_RECORD_DIR", "");
        SetEnvironment("ZELQ_RELEASE_FILE", "");
        TempDirTest::TearDown();
    }

    std::vector<AssemblerRecord> Records(std::size_t expected) { return WaitForRecords(records_, expected); }
    /// The records there are now, after the starts have had time to record.
    std::vector<AssemblerRecord> RecordsSoFar() {
        return WaitForRecords(records_, 1000, std::chrono::milliseconds(1500));
    }
    std::string StandInAssembler() const { return TestProgramFolder() + "rasm.exe"; }

    std::string records_;
};
