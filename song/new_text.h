// The new text of a song, made from its old one a piece at a time: read,
// checked to be text, given CR LF line ends. Where the program may run a
// second thread, the pieces are made ahead on it while the ones before them
// are written, so that reading and writing go on side by side.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class FileReader;

class NewText {
public:
    /// Reads `old` (the song at `path`, for messages) from where it stands,
    /// in pieces of `pieceSize` bytes, on a thread of its own when `ahead`.
    /// Raises EReadError or EWriteError when memory for the pieces or for
    /// their changed line ends is short.
    NewText(FileReader& old, std::size_t pieceSize, const std::string& path, bool ahead);
    ~NewText();
    NewText(const NewText&) = delete;
    NewText& operator=(const NewText&) = delete;

    /// The next bytes of the new text (after its origin line), valid until
    /// the next call; empty once it is all given. Raises EReadError for a
    /// read that failed or a byte that is no song's.
    std::string_view Next();

    class Maker;

private:
    std::unique_ptr<Maker> maker_;
};
