// What the program takes for a song's text: the bytes a source file may
// hold. One header, a source per system: the Windows program reads every
// byte but NUL as text, as it always has; the Linux program refuses also
// the control bytes that no text holds, so that a binary dropped by mistake
// (the .bin beside its song) is never rewritten.
#pragma once

#include <string>
#include <string_view>

#include "exceptions.h"
#include "messages.h"

/// Where `content` holds its first byte that is no song's, or npos.
std::size_t FirstNonTextByte(std::string_view content);

/// The kind of error that byte is: NulByte for a NUL, else NotText.
inline MessageKind NonTextKind(char byte) { return byte == '\0' ? MessageKind::NulByte : MessageKind::NotText; }

/// Raises the EReadError of the song at `path` when `piece` of it holds a
/// byte that is no song's.
inline void CheckSongText(std::string_view piece, const std::string& path) {
    if (const std::size_t at = FirstNonTextByte(piece); at != std::string_view::npos)
        throw EReadError(NonTextKind(piece[at]), path);
}
