// The rewrite's line ends as the text comes in pieces: every split of a
// text gives the bytes the whole text gives, and the changed pieces only
// are copied.
#include "crlf_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// `text` put through a stream in pieces of `size` bytes; `copied` counts
// the bytes of the pieces that came out changed, in the stream's room.
std::string InPieces(const std::string& text, std::size_t size, std::size_t* copied = nullptr) {
    CrLfStream stream;
    std::string room(CrLfStream::RoomFor(size), '\0');
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += size) {
        const std::string_view piece = std::string_view(text).substr(at, size);
        const std::string_view bytes = stream.Put(piece, room.data());
        if (copied != nullptr && bytes.data() != piece.data()) *copied += piece.size();
        out.append(bytes);
    }
    out.append(stream.End());
    return out;
}

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // each ends with CR LF once written
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class CrLfStreamTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(CrLfStreamTest, EveryLineEndsWithCrLfWhereverThePiecesEnd) {
    const std::string expected = Joined(GetParam().lines);
    // A piece of one byte splits every CR LF; two and three bytes split
    // them at every other place; the whole text is one piece.
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{1} << 20})
        EXPECT_EQ(InPieces(GetParam().text, size), expected) << "pieces of " << size;
}

const std::string kBom = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    LineEnds, CrLfStreamTest,
    ::testing::Values(
        LinesCase{"Empty", "", {}}, LinesCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        LinesCase{"LoneCr", "a\rb\r", {"a", "b"}}, LinesCase{"LoneLf", "a\nb\n", {"a", "b"}},
        LinesCase{"LfCrMakesEmptyLine", "a\n\rb", {"a", "", "b"}},
        LinesCase{"LastLineWithoutEnd", "a\r\nnop", {"a", "nop"}}, LinesCase{"OneLineWithoutEnd", "nop", {"nop"}},
        LinesCase{"OnlyLineEnds", "\r\n\n\r", {"", "", ""}}, LinesCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
        LinesCase{"CrAlone", "\r", {""}}, LinesCase{"LfAlone", "\n", {""}}, LinesCase{"CrLfAlone", "\r\n", {""}},
        LinesCase{"MixedRun", "\n\r\n\r\r\n\n", {"", "", "", "", ""}},
        LinesCase{"ByteOrderMarkStaysInFirstLine", kBom + "nop\n", {kBom + "nop"}},
        LinesCase{"DoubleByteKeptAsIs", "; \x83\x5C\x95\x5C\r\n", {"; \x83\x5C\x95\x5C"}},
        LinesCase{"LongLine", std::string(5000, 'x') + "\n" + std::string(3, 'y'), {std::string(5000, 'x'), "yyy"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CrLfStreamCopies, OnlyPiecesWhoseLineEndsChange) {
    // A song in CR LF goes out as it was read, piece by piece; one lone LF
    // costs the copy of its piece alone.
    std::string text;
    for (int i = 0; i < 64; ++i) text += "        ld a,(ix+" + std::to_string(i) + ")\r\n";
    std::size_t copied = 0;
    EXPECT_EQ(InPieces(text, 100, &copied), text);
    EXPECT_EQ(copied, 0u);
    text[text.find("\r\n", text.size() / 2)] = 'x';
    copied = 0;
    EXPECT_EQ(InPieces(text, 100, &copied).size(), text.size() + 1);
    EXPECT_EQ(copied, 100u);
}

}  // namespace
