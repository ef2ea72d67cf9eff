// Reading what the stand-in assembler recorded of its starts.
#include "assembler_records.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "poll.h"

namespace fs = std::filesystem;

// Looks the key up without adding it; a missing "argc" comes back as "<missing argc>", so a failed
// comparison shows which key was absent.
std::string AssemblerRecord::operator[](const std::string& key) const {
    const auto found = values.find(key);
    return found == values.end() ? std::string("<missing " + key + ">") : found->second;
}

namespace {

AssemblerRecord ParseRecord(const fs::path& path) {
    AssemblerRecord record;
    record.name = path.stem().string();
    // Whole once it can be opened: the stand-in renames it into place.
    std::ifstream file(path, std::ios::binary);
    // A file that did not open leaves `text` and the values empty; this flag tells that apart from
    // an empty record.
    record.read = file.is_open();
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline ends at the text's size, and `at` then moves past it and
        // ends the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        const std::size_t equals = line.find('=');
        // Split at the first '=' only: "arg1=a=b" gives key "arg1" and value "a=b".
        if (equals != std::string::npos) record.values[line.substr(0, equals)] = line.substr(equals + 1);
        at = end + 1;
    }
    return record;
}

}  // namespace

// True for an empty list too, so callers check the count as well.
bool AllRead(const std::vector<AssemblerRecord>& records) {
    return std::all_of(records.begin(), records.end(), [](const AssemblerRecord& record) { return record.read; });
}

std::vector<AssemblerRecord> RecordedStarts(const std::string& folder) {
    std::vector<AssemblerRecord> records;
    // A folder that cannot be opened gives an empty list instead of an exception.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().extension() == ".record") records.push_back(ParseRecord(entry.path()));
    // Named "<pid>-<start stamp>": sorted by the stamp, in starting order.
    const auto started = [](const AssemblerRecord& record) {
        // Compared as numbers: "7-99" sorts before "5-100", which text order would reverse. stoull
        // throws if no number follows the '-'.
        return std::stoull(record.name.substr(record.name.find('-') + 1));
    };
    std::sort(records.begin(), records.end(),
              [&](const AssemblerRecord& a, const AssemblerRecord& b) { return started(a) < started(b); });
    return records;
}

std::vector<AssemblerRecord> WaitForRecords(const std::string& folder, std::size_t count,
                                            std::chrono::milliseconds timeout) {
    std::vector<AssemblerRecord> records;
    PollUntil(
        [&] {
            // Read afresh at each poll, so a record that could not be opened before gets another
            // try.
            records = RecordedStarts(folder);
            return records.size() >= count && AllRead(records);
        },
        timeout);
    // After a timeout this may hold too few records or unread ones; the caller has to check.
    return records;
}
