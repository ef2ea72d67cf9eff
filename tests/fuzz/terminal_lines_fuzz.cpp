// Fuzzes TerminalLines, a child's output read as a terminal shows it. The
// first byte sets the longest line (2 to 64 characters), the second where
// the bytes are cut into reads; the rest is the output. Invariants:
// - the lines, and their styles, are the same however the bytes arrive;
// - no line holds an escape or another control byte, nor more bytes than
//   its columns can hold (a character with its combining marks);
// - printable ASCII with no control byte but LF comes out as its text:
//   the lines joined give it with its LFs taken out.
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "terminal_lines.h"

namespace {

std::vector<StyledLine> Split(std::string_view bytes, std::size_t longest, std::size_t step) {
    TerminalLines terminal(longest);
    std::vector<StyledLine> all;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        std::vector<StyledLine> got = terminal.Add(bytes.substr(at, step));
        all.insert(all.end(), got.begin(), got.end());
    }
    std::vector<StyledLine> rest = terminal.Finish();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

bool SameLines(const std::vector<StyledLine>& a, const std::vector<StyledLine>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (std::size_t j = 0; j < a[i].size(); ++j)
            if (a[i][j].text != b[i][j].text || !(a[i][j].style == b[i][j].style)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t longest = 2 + data[0] % 63;
    const std::size_t step = 1 + data[1] % 16;
    const std::string_view bytes = BytesOf(data + 2, size - 2);

    const std::vector<StyledLine> whole = Split(bytes, longest, bytes.size() + 1);
    FUZZ_CHECK(SameLines(Split(bytes, longest, step), whole));
    std::string joined;
    for (const StyledLine& line : whole) {
        const std::string text = PlainText(line);
        FUZZ_CHECK(text.size() <= 15 * longest);
        for (const char c : text) FUZZ_CHECK(!(static_cast<unsigned char>(c) < 0x20 || c == 0x7f));
        for (const StyledSpan& span : line) FUZZ_CHECK(!span.text.empty());
        joined += text;
    }
    bool plain = true;
    std::string expected;
    for (const char c : bytes) {
        if (c == '\n') continue;
        plain = plain && c >= 0x20 && c < 0x7f;
        expected += c;
    }
    if (plain) FUZZ_CHECK(joined == expected);
    return 0;
}
