// Fuzzes the string list's split and join, the text a save writes. The first
// byte picks whether a line is put in front and whether the text is split
// into lines before it is joined; the rest is the file's content.
// Invariants:
// - the joined text has no lone CR or LF: every line ends with CR LF;
// - every byte other than CR and LF up to the first NUL is kept, in order,
//   after the line put in front;
// - the list holds as many lines as the text has line ends;
// - SetText(Text()) gives the same text again.
#include <string>

#include "fuzz_check.h"
#include "string_list.h"

namespace {

constexpr std::string_view kFront = "org #d500";

bool EveryLineEndIsCrLf(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return text.empty() || text.back() == '\n';
}

std::string WithoutLineEnds(std::string_view text) {
    std::string kept;
    for (const char c : text.substr(0, text.find('\0')))
        if (c != '\r' && c != '\n') kept += c;
    return kept;
}

std::size_t LineEnds(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += c == '\n';
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool front = (data[0] & 1) != 0;
    const bool splitFirst = (data[0] & 2) != 0;
    const std::string_view content = BytesOf(data + 1, size - 1);

    TStringList list;
    list.SetText(std::string(content));
    if (splitFirst) list.Count();
    if (front) list.Insert(0, kFront);
    const std::string text = list.Text();

    FUZZ_CHECK(EveryLineEndIsCrLf(text));
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    FUZZ_CHECK(WithoutLineEnds(text) == (front ? std::string(kFront) : std::string()) + WithoutLineEnds(content));
    FUZZ_CHECK(static_cast<std::size_t>(list.Count()) == LineEnds(text));
    FUZZ_CHECK(list.Text() == text);

    TStringList again;
    again.SetText(text);
    FUZZ_CHECK(again.Text() == text);
    return 0;
}
