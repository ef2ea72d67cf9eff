// Tests that start the stand-in assembler: each gets its own folder, and
// the stand-in records its starts in the folder's "records".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "assembler_records.h"
#include "files.h"
#include "system.h"
#include "temp_dir.h"
#include "tested_assembler.h"

class AssemblerTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        records_ = PathOf("records");
        std::filesystem::create_directory(records_);
        SetEnvironment("ZELQ_RECORD_DIR", records_);
        SetEnvironment("ZELQ_RELEASE_FILE", "");
        startedBefore_ = StartedPrograms(Marker());
    }
    void TearDown() override {
        SetEnvironment("ZELQ_RECORD_DIR", "");
        SetEnvironment("ZELQ_RELEASE_FILE", "");
        TempDirTest::TearDown();
    }

    /// The starts recorded once `expected` of them are there; a wait that
    /// runs out fails the test, saying what it saw.
    std::vector<AssemblerRecord> Records(std::size_t expected) {
        auto records = WaitForRecords(records_, expected);
        if (records.size() < expected || !AllRead(records)) {
            std::string seen;
            for (const AssemblerRecord& record : records) seen += " " + record.name + (record.read ? "" : " (unread)");
            ADD_FAILURE() << "waited for " << expected << " assembler start(s) recorded in " << records_ << "; saw "
                          << records.size() << ":" << seen;
        }
        return records;
    }
    /// No assembler has been started since SetUp: no program started since
    /// then still exists, and no start was recorded. Looked at in this order,
    /// since a stand-in records its start before it ends: a start made
    /// before the call is caught by one look or the other.
    ::testing::AssertionResult NothingStarted() const {
        for (const unsigned long pid : StartedPrograms(Marker()))
            if (std::find(startedBefore_.begin(), startedBefore_.end(), pid) == startedBefore_.end())
                return ::testing::AssertionFailure() << "process " << pid << " was started";
        const auto records = RecordedStarts(records_);
        if (!records.empty()) return ::testing::AssertionFailure() << records.size() << " start(s) recorded";
        return ::testing::AssertionSuccess();
    }
    /// The stand-in's file name, as the program of this system names its
    /// assembler, and its path beside the tests.
    static std::string AssemblerName() { return std::string(kTestedAssembler.name); }
    static std::string StandInAssembler() { return TestProgramFolder() + AssemblerName(); }

    std::string records_;

private:
    std::string Marker() const { return "ZELQ_RECORD_DIR=" + records_; }
    std::vector<unsigned long> startedBefore_;
};
