/*
 * Turns a name's bytes into one line of message text. A name made wholly of printable characters
 * comes back unchanged; otherwise a second pass builds shell quoting, switching between '...' and
 * $'...' as it goes. Both passes step by the same length test, where 0 means "escape this byte".
 */
#include "quoted_name.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence at the start of `text` that is a
// printable character; 0 for a control character or an invalid byte.
std::size_t PrintableLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Read before any size check, so `text` must not be empty; both loops call only while i <
    // name.size().
    const unsigned char lead = byte(0);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || text.size() < length) return 0;
    std::uint32_t code = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length, the smallest code that needs it: E0 80 AF decodes to 0x2F, below 0x800,
    // and is refused as overlong.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    // C1 controls and the line and paragraph separators break lines too.
    if (code < 0xA0 || code == 0x2028 || code == 0x2029) return 0;
    return length;
}

std::string Escape(unsigned char byte) {
    switch (byte) {
        case '\a':
            return "\\a";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\v':
            return "\\v";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default: {
            // Three octal digits, zeros kept: 0x1B gives \033.
            const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                                  static_cast<char>('0' + ((byte >> 3) & 7)), static_cast<char>('0' + (byte & 7)),
                                  '\0'};
            return octal;
        }
    }
}

bool IsPlain(std::string_view name) {
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = PrintableLength(name.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::string QuotedName(std::string_view name) {
    // An empty name, or one whose only oddity is an apostrophe, also returns here unquoted.
    if (IsPlain(name)) return std::string(name);
    std::string quoted = "'";
    bool escaping = false;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = PrintableLength(name.substr(i));
        if (length == 0) {
            if (!escaping) quoted += "'$'";
            escaping = true;
            quoted += Escape(static_cast<unsigned char>(name[i]));
            // One byte only, so C2 85 comes out as \302\205.
            ++i;
            continue;
        }
        if (escaping) quoted += "''";
        escaping = false;
        // Single quotes cannot hold an apostrophe: close, escape it, reopen.
        if (name[i] == '\'')
            quoted += "'\\''";
        else
            quoted.append(name.substr(i, length));
        i += length;
    }
    // Closes whichever quoting is open.
    quoted += "'";
    return quoted;
}
