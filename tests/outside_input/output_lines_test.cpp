// A child's output split into lines as its bytes arrive.
#include "output_lines.h"

#include <gtest/gtest.h>

namespace {

// Feeds the reads in order to one OutputLines and joins what its Add calls return with what Finish
// releases at the end. The test compares that with the expected lines, first with a row's bytes in
// one read, then split in two at each offset, so state carried between Add calls is exercised.
// Finish has to come last, since it hands over text without a line end, like the "c" of
// "a\nb\r\nc".
std::vector<std::string> LinesOf(const std::vector<std::string>& reads, std::size_t longest) {
    OutputLines lines(longest);
    std::vector<std::string> all;
    for (const std::string& read : reads) {
        const std::vector<std::string> got = lines.Add(read);
        all.insert(all.end(), got.begin(), got.end());
    }
    const std::vector<std::string> rest = lines.Finish();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

struct LinesCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(OutputLinesTest, LinesAndPieces) {
    const std::string four = "abcd";
    const LinesCase cases[] = {
        {"LF and CR LF", "a\nb\r\nc", {"a", "b", "c"}},
        {"empty lines", "\n\r\n", {"", ""}},
        {"a line as long as the limit, LF", four + "\n", {four}},
        {"a line as long as the limit, CR LF", four + "\r\n" + four + "\r\n", {four, four}},
        {"a line as long as the limit, CR at the end", four + "\r", {four}},
        {"one byte over the limit, CR LF", four + "e\r\n", {four, "e"}},
        {"cut into pieces", "abcdefghij\n", {four, "efgh", "ij"}},
        {"CR inside a line counts", "abcd\rx\n", {four, "\rx"}},
        {"a piece never ends inside a character", "abc\xc3\xa9\n", {"abc", "\xc3\xa9"}},
    };
    for (const LinesCase& row : cases) {
        // The limit of 4 counts bytes: "abc\xc3\xa9" has 5, so the two-byte character moves whole
        // to the next piece.
        EXPECT_EQ(LinesOf({row.bytes}, 4), row.lines) << row.name;
        // However the bytes arrive, the lines are the same.
        for (std::size_t cut = 0; cut <= row.bytes.size(); ++cut)
            EXPECT_EQ(LinesOf({row.bytes.substr(0, cut), row.bytes.substr(cut)}, 4), row.lines)
                << row.name << ", cut at " << cut;
    }
}

}  // namespace
