// A song's text fed in pieces and given out with CR LF after every line,
// as the rewrite writes it: CR LF, a lone CR and a lone LF each end one
// line, a line end at the very end adds no empty line, and a last line
// without one gets one. Every other byte passes as it is, and a piece whose
// line ends are CR LF already is given out as it came, without a copy.
#pragma once

#include <cstddef>
#include <string_view>

class CrLfStream {
public:
    /// The room Put() needs for the changed text of a piece of `size` bytes.
    static std::size_t RoomFor(std::size_t size);

    /// The next piece of the text with its line ends made CR LF: `piece`
    /// itself when they are so already, else its changed bytes in `room`
    /// (RoomFor(piece.size()) bytes of it).
    std::string_view Put(std::string_view piece, char* room);

    /// What ends the text: the last line's end when it has none yet.
    std::string_view End();

private:
    // Whether `piece`, following what came before, is written as it is.
    bool Stays(std::string_view piece) const;

    // The last byte of the text so far, where there is one.
    char last_ = '\0';
    bool begun_ = false;
};
