// Quoting of names in messages, for the Linux program: the rules of
// coreutils' quotef (gnulib's shell-escape quoting style with ':' quoted),
// character by character in the current locale.
#include "quoted_name.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

// One character of the name as the locale reads it.
struct Character {
    std::size_t length;  // its bytes; 1 for a byte that starts no character
    bool printable;
    bool hidesShellByte;  // a later byte of it is one an old shell takes for [ \ ^ ` |
};

Character CharacterAt(std::string_view name, std::size_t start) {
    if (MB_CUR_MAX == 1) return {1, std::isprint(static_cast<unsigned char>(name[start])) != 0, false};
    std::mbstate_t state{};
    Character character{0, true, false};
    while (true) {
        wchar_t wide = 0;
        const std::size_t at = start + character.length;
        const std::size_t bytes = std::mbrtowc(&wide, name.data() + at, name.size() - at, &state);
        if (bytes == 0) break;
        if (bytes == static_cast<std::size_t>(-1)) {
            character.printable = false;
            break;
        }
        if (bytes == static_cast<std::size_t>(-2)) {
            // Cut short by the end of the name: every byte left is escaped.
            character.printable = false;
            character.length = name.size() - start;
            break;
        }
        for (std::size_t j = 1; j < bytes; ++j)
            if (std::string_view("[\\^`|").find(name[at + j]) != std::string_view::npos)
                character.hidesShellByte = true;
        if (!std::iswprint(static_cast<std::wint_t>(wide))) character.printable = false;
        character.length += bytes;
        if (std::mbsinit(&state)) break;
    }
    if (character.length == 0) character.length = 1;
    return character;
}

bool IsAlwaysSafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("%+,-./]_").find(c) != std::string_view::npos;
}

bool IsShellSpecial(char c) { return std::string_view("!\"$&()*;<=>[^`|?\\").find(c) != std::string_view::npos; }

// Whether the shell reads `name` back as itself, one word, with no byte of
// it escaped; ':' too is quoted, so that a name never reads as a message's
// own "subject: text".
bool IsBare(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (IsAlwaysSafe(c)) continue;
        if (c == '{' || c == '}') {
            if (name.size() == 1) return false;
            continue;
        }
        if (c == '#' || c == '~') {
            if (i == 0) return false;
            continue;
        }
        if (c == ' ' || c == '\'' || c == ':' || IsShellSpecial(c) || static_cast<unsigned char>(c) < 0x20)
            return false;
        const Character character = CharacterAt(name, i);
        if (!character.printable || character.hidesShellByte) return false;
        i += character.length - 1;
    }
    return true;
}

char CEscape(char c) {
    switch (c) {
        case '\0':
            return '0';
        case '\a':
            return 'a';
        case '\b':
            return 'b';
        case '\f':
            return 'f';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        case '\t':
            return 't';
        case '\v':
            return 'v';
        default:
            return 0;
    }
}

// A byte as three octal digits.
std::string Octal(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return {static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
            static_cast<char>('0' + (byte & 7))};
}

// A byte as a C escape: a backslash, then its letter or three octal digits.
std::string CEscaped(char c) {
    const char letter = CEscape(c);
    return "\\" + (letter != 0 ? std::string(1, letter) : Octal(c));
}

// The name in '…' quotes, bytes that are no printable characters written
// as $'\…' escapes between them.
class SingleQuoted {
public:
    explicit SingleQuoted(std::string_view name) : name_(name) {
        Pass();
        if (apostrophe_ && !compatible_) {
            // coreutils writes such a name in a second pass that starts with
            // the first one's last escape still open: its first plain byte
            // gets a needless '' in front. Kept, for the texts to be equal;
            // but an escape there is opened, where coreutils would write a
            // text that reads back as another name.
            const bool stillOpen = escaping_;
            text_ = "'";
            escaping_ = stillOpen;
            stale_ = stillOpen;
            Pass();
        }
        text_ += '\'';
    }

    const std::string& Text() const { return text_; }
    /// Whether the name's one reason for quotes is an apostrophe: then "…"
    /// quotes it with nothing escaped.
    bool OnlyApostrophes() const { return apostrophe_ && compatible_; }

private:
    void Pass() {
        for (std::size_t i = 0; i < name_.size(); ++i) i += Take(i) - 1;
    }

    // Stores the character at `i`; returns its length.
    std::size_t Take(std::size_t i) {
        const char c = name_[i];
        if (const char escape = CEscape(c); escape != 0) {
            Escape(std::string(1, escape));
            compatible_ = false;
            return 1;
        }
        if (c == '\'') {
            // Ends the quotes (an escape's too), an escaped one, quotes again.
            apostrophe_ = true;
            text_ += "'\\''";
            escaping_ = stale_ = false;
            return 1;
        }
        if (IsAlwaysSafe(c) || c == ':' || c == ' ' || IsShellSpecial(c) || c == '{' || c == '}' || c == '#' ||
            c == '~') {
            const bool alone = name_.size() == 1;
            const bool first = i == 0;
            compatible_ = compatible_ && (IsAlwaysSafe(c) || c == ':' || c == ' ' ||
                                          ((c == '#' || c == '~') && first) || ((c == '{' || c == '}') && alone));
            Plain(c);
            return 1;
        }
        const Character character = CharacterAt(name_, i);
        compatible_ = compatible_ && character.printable;
        for (std::size_t j = 0; j < character.length; ++j) {
            if (character.printable)
                Plain(name_[i + j]);
            else
                Escape(Octal(name_[i + j]));
        }
        return character.length;
    }

    void Plain(char c) {
        if (escaping_) text_ += "''";  // back from $'…' into '…'
        escaping_ = stale_ = false;
        text_ += c;
    }

    void Escape(const std::string& escape) {
        if (!escaping_ || stale_) text_ += "'$'";
        escaping_ = true;
        stale_ = false;
        text_ += '\\';
        text_ += escape;
    }

    std::string_view name_;
    std::string text_ = "'";
    bool escaping_ = false;
    bool stale_ = false;  // escaping_ left over from the first pass: no escape is open
    bool apostrophe_ = false;
    bool compatible_ = true;
};

}  // namespace

std::string QuotedName(std::string_view name) {
    if (IsBare(name)) return std::string(name);
    const SingleQuoted quoted(name);
    if (quoted.OnlyApostrophes()) return "\"" + std::string(name) + "\"";
    return quoted.Text();
}

std::string EscapedText(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const Character character = CharacterAt(text, i);
        if (character.printable && static_cast<unsigned char>(text[i]) >= 0x20) {
            shown.append(text.substr(i, character.length));
        } else {
            for (std::size_t j = 0; j < character.length; ++j) shown += CEscaped(text[i + j]);
        }
        i += character.length;
    }
    return shown;
}
