// Fuzzes KeptLines, the lines of a build the view keeps, against a plain
// list of the same lines. The input is a script: a byte names a step (add a
// line, let go of the oldest, pack), the bytes after it its line or count.
// Invariants, after every step the count, and after each pack and at the
// end every line (a read of all of them after every step would make each
// input cost its steps squared):
// - the lines read back are the lines added and not let go of, byte for
//   byte (LF and ESC read as spaces);
// - each line's styles are its spans' styles, with no change twice over;
// - once packed, nothing changes any more.
#include <deque>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "kept_lines.h"

namespace {

struct Expected {
    std::string bytes;
    std::vector<StyleKey> keys;  // of each change of style
};

Expected ExpectedOf(const StyledLine& line, bool error) {
    Expected expected;
    for (const StyledSpan& span : line) {
        if (span.text.empty()) continue;
        const StyleKey key = KeyOf(TextRole::Span, span.style, error);
        if (expected.keys.empty() || expected.keys.back() != key) expected.keys.push_back(key);
        for (const char c : span.text) expected.bytes += c == '\n' || c == '\x1b' ? ' ' : c;
    }
    return expected;
}

void Check(const KeptLines& kept, const std::deque<Expected>& expected) {
    FUZZ_CHECK(kept.Count() == expected.size());
    std::string bytes;
    std::vector<KeptLines::Styled> styles;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        kept.Get(i, bytes, styles);
        FUZZ_CHECK(bytes == expected[i].bytes);
        // The first style may be one the line shares with the line before:
        // the keys in order, each change once.
        std::vector<StyleKey> keys;
        for (std::size_t s = 0; s < styles.size(); ++s) {
            FUZZ_CHECK(s == 0 ? styles[s].offset == 0 : styles[s].offset > styles[s - 1].offset);
            FUZZ_CHECK(styles[s].offset < bytes.size());
            keys.push_back(styles[s].key);
        }
        FUZZ_CHECK(keys == expected[i].keys);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = BytesOf(data, size);
    KeptLines::Recent recent;
    KeptLines kept;
    kept.ReadThrough(&recent);
    std::deque<Expected> expected;
    bool packed = false;
    std::size_t at = 0;
    while (at < input.size()) {
        const std::uint8_t step = static_cast<std::uint8_t>(input[at++]);
        if (step < 200) {
            // A line of up to three spans: a length and a style byte each.
            StyledLine line;
            for (int s = 0; s < (step % 4) && at + 2 <= input.size(); ++s) {
                const std::size_t length =
                    std::min<std::size_t>(static_cast<std::uint8_t>(input[at]) % 32, input.size() - at - 2);
                TerminalStyle style;
                const std::uint8_t bits = static_cast<std::uint8_t>(input[at + 1]);
                style.foreground = {TerminalColour::Kind::Indexed, static_cast<std::uint8_t>(bits & 7)};
                style.bold = (bits & 8) != 0;
                line.push_back({std::string(input.substr(at + 2, length)), style});
                at += 2 + length;
            }
            const bool error = (step & 64) != 0;
            kept.Add(line, error);
            if (!packed) expected.push_back(ExpectedOf(line, error));
        } else if (step < 250) {
            const std::size_t count = at < input.size() ? static_cast<std::uint8_t>(input[at++]) : 1;
            kept.DropOldest(count);
            if (!packed) expected.erase(expected.begin(), expected.begin() + std::min(count, expected.size()));
        } else {
            kept.Pack();
            packed = packed || !expected.empty();
            Check(kept, expected);
        }
        FUZZ_CHECK(kept.Count() == expected.size());
    }
    Check(kept, expected);
    return 0;
}
