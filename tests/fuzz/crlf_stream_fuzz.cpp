// Fuzzes the rewrite's line ends in memory, where millions of inputs a
// minute reach every split of a text: the first byte sets the piece size
// (1 to 256 bytes), the rest is the text. Invariant: the text put through
// the stream in pieces of that size gives the line model's text (each of CR
// LF, a lone CR and a lone LF ends one line, each line then followed by CR
// LF), and a piece is given out as it came exactly when it needs no change.
#include <string>

#include "crlf_stream.h"
#include "fuzz_check.h"
#include "line_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = std::size_t{data[0]} + 1;
    const std::string text(BytesOf(data + 1, size - 1));
    CrLfStream stream;
    std::string room(CrLfStream::RoomFor(piece), '\0');
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::string_view part = std::string_view(text).substr(at, piece);
        const std::string_view given = stream.Put(part, room.data());
        FUZZ_CHECK(given.data() == part.data() ? given == part : given.data() == room.data());
        out.append(given);
    }
    out.append(stream.End());
    FUZZ_CHECK(out == LineModel(text));
    return 0;
}
