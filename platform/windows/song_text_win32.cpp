// Song text for Windows: every byte but NUL, which the line model cannot hold.
#include <cstring>

#include "song_text.h"

std::size_t FirstNonTextByte(std::string_view content) {
    const void* nul = std::memchr(content.data(), '\0', content.size());
    return nul == nullptr ? std::string_view::npos : static_cast<const char*>(nul) - content.data();
}
