// Fuzzes OutputLines, a child's output split into lines as it arrives. The
// first byte sets the longest line (1 to 64 bytes), the second where the
// bytes are cut into reads; the rest is the output. Invariants:
// - the lines are the same however the bytes arrive;
// - no line holds a LF or is longer than the limit;
// - the lines hold every byte but the line ends: joined, they give the
//   output with each LF, and each CR before one, taken out.
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "output_lines.h"

namespace {

std::vector<std::string> Split(std::string_view bytes, std::size_t longest, std::size_t step) {
    OutputLines lines(longest);
    std::vector<std::string> all;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        const std::vector<std::string> got = lines.Add(bytes.substr(at, step));
        all.insert(all.end(), got.begin(), got.end());
    }
    const std::vector<std::string> rest = lines.Finish();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t longest = 1 + data[0] % 64;
    const std::size_t step = 1 + data[1] % 16;
    const std::string_view bytes = BytesOf(data + 2, size - 2);

    const std::vector<std::string> whole = Split(bytes, longest, bytes.size() + 1);
    FUZZ_CHECK(Split(bytes, longest, step) == whole);
    std::string joined;
    for (const std::string& line : whole) {
        FUZZ_CHECK(line.find('\n') == std::string::npos);
        FUZZ_CHECK(line.size() <= longest);
        joined += line;
    }
    std::string expected;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') continue;
        const bool lineEnd = i + 1 == bytes.size() || bytes[i + 1] == '\n';
        if (bytes[i] == '\r' && lineEnd) continue;
        expected += bytes[i];
    }
    FUZZ_CHECK(joined == expected);
    return 0;
}
