// A song's text fed in pieces and given out with CR LF after every line,
// as the rewrite writes it: CR LF, a lone CR and a lone LF each end one
// line, a line end at the very end adds no empty line, and a last line
// without one gets one. Every other byte passes as it is, and a piece whose
// line ends are CR LF already is given out as it came, without a copy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CrLfStream {
public:
    /// Room for the changed text of pieces of up to `pieceSize` bytes.
    /// Raises std::bad_alloc when there is none.
    explicit CrLfStream(std::size_t pieceSize);

    /// The next piece of the text, at most the size given at construction:
    /// `out` is called with what of it is ready to be written, in order.
    template <typename Out>
    void Put(std::string_view piece, Out&& out) {
        if (piece.empty()) return;
        if (Stays(piece)) {
            out(piece);
        } else {
            out(Changed(piece));
        }
        last_ = piece.back();
    }

    /// The end of the text: `out` is called with the last line's end, when
    /// it has none yet.
    template <typename Out>
    void End(Out&& out) {
        if (last_ == '\r')
            out(std::string_view("\n"));
        else if (last_ != '\0' && last_ != '\n')
            out(std::string_view("\r\n"));
        last_ = '\0';
    }

private:
    // Whether `piece`, following what came before, is written as it is.
    bool Stays(std::string_view piece) const;
    // `piece` with its line ends made CR LF, in the room kept for it.
    std::string_view Changed(std::string_view piece);

    std::string changed_;
    // The last byte of the text so far; NUL before the first, since no text
    // holds one.
    char last_ = '\0';
};
