// Fuzzes SourceLinks, the names of source files in an output line. The
// input is the line; a name "exists" when its length is odd. Invariants:
// - the links lie in the line, in order, none overlapping another, each
//   the name's own bytes, and a name the look-up accepted;
// - each is followed by its line number: ":N]", ":N:" or "(N)";
// - a line gets at most 4 links.
#include <string>

#include "fuzz_check.h"
#include "source_links.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line = BytesOf(data, size);
    const auto exists = [](const std::string& path) { return path.size() % 2 == 1; };
    const std::vector<SourceLink> links = SourceLinks(line, exists);
    FUZZ_CHECK(links.size() <= 4);
    std::size_t end = 0;
    for (const SourceLink& link : links) {
        FUZZ_CHECK(link.start >= end && link.length > 0 && link.start + link.length <= line.size());
        FUZZ_CHECK(line.substr(link.start, link.length) == link.path && exists(link.path));
        end = link.start + link.length;
        const std::string_view after = line.substr(end);
        FUZZ_CHECK(after.size() >= 3 && (after[0] == ':' || after[0] == '('));
        std::size_t digits = 1;
        while (digits < after.size() && after[digits] >= '0' && after[digits] <= '9') ++digits;
        FUZZ_CHECK(digits > 1 && digits < after.size());
        const char close = after[digits];
        FUZZ_CHECK(after[0] == '(' ? close == ')' : close == ']' || close == ':');
    }
    return 0;
}
