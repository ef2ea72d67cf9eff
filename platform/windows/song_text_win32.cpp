// Song text for Windows: every byte but NUL, which the line model cannot hold.
#include "byte_block.h"
#include "song_text.h"

std::size_t FirstNonTextByte(std::string_view content) {
    const char* const end = content.data() + content.size();
    const char* nul = FindByte(content.data(), end, '\0');
    return nul == end ? std::string_view::npos : static_cast<std::size_t>(nul - content.data());
}
