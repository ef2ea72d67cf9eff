// What the stand-in assembler recorded of its starts: the one reader of
// its records for the C++ tests (the Qt tests build it too). It writes one
// "<pid>-<start stamp>.record" of key=value lines per start into the folder
// named by ZELQ_RECORD_DIR.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

/// One start: its command line, argc, arg0..argN and cwd, by key; `name`
/// is the record's file name without extension. `read` is false for a
/// record that is there but could not be opened yet: on Windows a file just
/// renamed into place stays unopenable while the renaming handle is open.
struct AssemblerRecord {
    std::string name;
    bool read = false;
    std::map<std::string, std::string> values;
    std::string operator[](const std::string& key) const;
};

/// Whether every one of `records` could be read.
bool AllRead(const std::vector<AssemblerRecord>& records);

/// The records in `folder` now, in the order the assemblers were started.
std::vector<AssemblerRecord> RecordedStarts(const std::string& folder);

/// The records in `folder`, in the order the assemblers were started,
/// waiting up to `timeout` for at least `count`, every one of them read.
std::vector<AssemblerRecord> WaitForRecords(const std::string& folder, std::size_t count,
                                            std::chrono::milliseconds timeout = std::chrono::seconds(30));
