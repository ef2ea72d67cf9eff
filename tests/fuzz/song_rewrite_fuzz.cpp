// Fuzzes the rewrite of a song through a real file, read in pieces: the
// first byte sets the piece size (1 to 256 bytes), the rest is the file's
// content. Invariants:
// - a file with a byte that is no song text (NUL; on Linux the control bytes
//   no text holds) is refused (EReadError) and left as it was, wherever the
//   byte lies;
// - any other file holds afterwards the origin line, then its lines as the
//   line model splits them (each of CR LF, a lone CR and a lone LF ends one
//   line; the text ends at its end), each followed by CR LF;
// - the result is the same for every piece size.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "exceptions.h"
#include "fuzz_check.h"
#include "line_model.h"
#include "song_build.h"
#include "song_text.h"

namespace fs = std::filesystem;

namespace {

// The one file of this process that every run rewrites. The engine may end
// the process without running destructors, so each run removes it again.
const std::string& Path() {
    static const std::string path =
        (fs::temp_directory_path() / ("zelq-fuzz-song-rewrite-" + std::to_string(::getpid()) + ".asm")).string();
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

bool Refused(std::size_t piece) {
    try {
        PrepareSongSource(Path(), piece);
        return false;
    } catch (const EReadError& error) {
        return error.Kind() == MessageKind::NulByte || error.Kind() == MessageKind::NotText;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = std::size_t{data[0]} + 1;
    const std::string_view content = BytesOf(data + 1, size - 1);
    const RemovedAfterRun removed;
    Write(content);
    if (FirstNonTextByte(content) != std::string_view::npos) {
        FUZZ_CHECK(Refused(piece));
        FUZZ_CHECK(Read() == content);
        return 0;
    }
    PrepareSongSource(Path(), piece);
    const std::string expected = std::string(kOriginLine) + "\r\n" + LineModel(content);
    FUZZ_CHECK(Read() == expected);
    Write(content);
    PrepareSongSource(Path());
    FUZZ_CHECK(Read() == expected);
    return 0;
}
