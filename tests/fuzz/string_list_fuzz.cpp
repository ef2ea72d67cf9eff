// Fuzzes the string list's split and join through a file, as a song rewrite
// meets them: the file is loaded, lines are inserted, and the file is saved.
// The first byte picks whether a line is put in front and whether the text
// is split into lines before that; the rest is the file's content.
// Invariants:
// - a file with a byte that is no song text (NUL; on Linux the control bytes
//   no text holds) is refused (EReadError) and left as it was;
// - the saved text has no lone CR or LF: every line ends with CR LF;
// - every byte other than CR and LF is kept, in order, after the line put in
//   front;
// - the list holds as many lines as the saved text has line ends, and saves
//   the same lines again once split;
// - loading the saved text and saving it again gives the same bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "exceptions.h"
#include "fuzz_check.h"
#include "song_text.h"
#include "string_list.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFront = "org #d500";
constexpr std::string_view kBack = "end";

// The one file of this process that every run rewrites. The engine may end
// the process without running destructors, so each run removes it again.
const std::string& Path() {
    static const std::string path =
        (fs::temp_directory_path() / ("zelq-fuzz-string-list-" + std::to_string(::getpid()) + ".asm")).string();
    return path;
}

struct RemovedAfterRun {
    RemovedAfterRun() = default;
    RemovedAfterRun(const RemovedAfterRun&) = delete;
    RemovedAfterRun& operator=(const RemovedAfterRun&) = delete;
    ~RemovedAfterRun() {
        std::error_code ignored;
        fs::remove(Path(), ignored);
    }
};

void Write(std::string_view bytes) {
    std::ofstream file(Path(), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(file.good());
}

std::string Read() {
    std::ifstream file(Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Saved(const TStringList& list) {
    list.SaveToFile(Path());
    return Read();
}

bool EveryLineEndIsCrLf(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return text.empty() || text.back() == '\n';
}

std::string WithoutLineEnds(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (c != '\r' && c != '\n') kept += c;
    return kept;
}

int LineEnds(std::string_view text) {
    int count = 0;
    for (const char c : text) count += c == '\n';
    return count;
}

bool Refused(TStringList& list) {
    try {
        list.LoadFromFile(Path());
        return false;
    } catch (const EReadError& error) {
        return error.Kind() == MessageKind::NulByte || error.Kind() == MessageKind::NotText;
    }
}

bool InsertRefused(TStringList& list, int index) {
    try {
        list.Insert(index, "x");
        return false;
    } catch (const Exception&) {
        return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool front = (data[0] & 1) != 0;
    const bool splitFirst = (data[0] & 2) != 0;
    const std::string_view content = BytesOf(data + 1, size - 1);
    const RemovedAfterRun removed;
    Write(content);

    TStringList list;
    if (FirstNonTextByte(content) != std::string_view::npos) {
        FUZZ_CHECK(Refused(list));
        FUZZ_CHECK(Read() == content);
        return 0;
    }
    list.LoadFromFile(Path());
    // A refused insert anywhere but in front splits the text into lines.
    if (splitFirst) FUZZ_CHECK(InsertRefused(list, -1));
    if (front) list.Insert(0, kFront);
    const std::string text = Saved(list);

    FUZZ_CHECK(EveryLineEndIsCrLf(text));
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    FUZZ_CHECK(WithoutLineEnds(text) == (front ? std::string(kFront) : std::string()) + WithoutLineEnds(content));

    const int lines = LineEnds(text);
    FUZZ_CHECK(InsertRefused(list, lines + 1));
    list.Insert(lines, kBack);
    FUZZ_CHECK(Saved(list) == text + std::string(kBack) + "\r\n");

    Write(text);
    TStringList again;
    again.LoadFromFile(Path());
    FUZZ_CHECK(Saved(again) == text);
    return 0;
}
