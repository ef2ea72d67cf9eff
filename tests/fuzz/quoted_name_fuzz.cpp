// Fuzzes QuotedName and EscapedText, the names and words of the Linux
// program's messages. The first byte picks the locale (bit 0: C.UTF-8, else
// C); the rest is the name. Invariants:
// - the quoted name reads back in a shell as the name itself, one word;
// - it holds no control byte, so a message stays one line; under the C
//   locale it is ASCII;
// - a name shown bare needs no quoting: it is all printable and has no
//   shell special;
// - EscapedText holds no control byte either, and leaves printable text.
#include <clocale>
#include <string>

#include "fuzz_check.h"
#include "quoted_name.h"
#include "shell_word.h"

namespace {

void UseLocale(bool utf8) {
    static int current = -1;
    if (current == static_cast<int>(utf8)) return;
    FUZZ_CHECK(std::setlocale(LC_ALL, utf8 ? "C.UTF-8" : "C") != nullptr);
    current = utf8;
}

bool HasControlByte(std::string_view text, bool asciiOnly) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || (asciiOnly && byte >= 0x80)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool utf8 = (data[0] & 1) != 0;
    UseLocale(utf8);
    const std::string_view name = BytesOf(data + 1, size - 1);

    const std::string quoted = QuotedName(name);
    FUZZ_CHECK(!HasControlByte(quoted, !utf8));
    // A shell word holds no NUL: only names without one read back.
    if (name.find('\0') == std::string_view::npos) FUZZ_CHECK(ShellWord(quoted) == name);
    if (quoted == name)
        FUZZ_CHECK(!name.empty() && name.find_first_of(" '\"\\$`;&|<>()*?[!:") == std::string_view::npos);

    const std::string escaped = EscapedText(name);
    FUZZ_CHECK(!HasControlByte(escaped, !utf8));
    if (!HasControlByte(name, !utf8) && quoted == name) FUZZ_CHECK(escaped == name);
    return 0;
}
