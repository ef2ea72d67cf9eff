// Fuzzes SourceLinks, the names of source files in an output line. The
// input is the line; a name "exists" when its length is odd. Invariants:
// - the links lie in the line, in order, none overlapping another;
// - each covers its name, the name's own bytes and one the look-up
//   accepted, and its line number: "name:N" or "name(N";
// - each is followed by what ends its place: "]", ":" or ")";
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
        FUZZ_CHECK(link.start >= end && link.start + link.length < line.size());
        FUZZ_CHECK(link.length >= link.path.size() + 2 && exists(link.path));
        const std::string_view covered = line.substr(link.start, link.length);
        FUZZ_CHECK(covered.substr(0, link.path.size()) == link.path);
        const char mark = covered[link.path.size()];
        FUZZ_CHECK(mark == ':' || mark == '(');
        for (const char c : covered.substr(link.path.size() + 1)) FUZZ_CHECK(c >= '0' && c <= '9');
        end = link.start + link.length;
        const char close = line[end];
        FUZZ_CHECK(mark == '(' ? close == ')' : close == ']' || close == ':');
    }
    return 0;
}
