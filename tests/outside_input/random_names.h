// Random names for the tests that hold a parser against its peer: bytes
// drawn mostly from the characters where quoting and encoding rules differ.
#pragma once

#include <random>
#include <string>

class RandomNames {
public:
    explicit RandomNames(unsigned seed) : engine_(seed) {}

    /// A name of up to `longest` characters, no NUL byte in it.
    std::string Next(std::size_t longest) {
        std::string name;
        const std::size_t length = Below(longest + 1);
        for (std::size_t i = 0; i < length; ++i) name += Piece();
        return name;
    }

private:
    std::size_t Below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_); }

    std::string Piece() {
        static const char* const kCharacters[] = {
            // Shell and URL specials, quotes, separators.
            " ", "'", "\"", "\\", "$", "`", "!", "&", "(", ")", "*", ";", "<", ">", "=", "[", "]", "^", "|", "?", "{",
            "}", "#", "~", ":", "%", "@", "+", ",", "-", ".", "/", "_",
            // Controls, and the byte of delete.
            "\n", "\t", "\r", "\a", "\b", "\f", "\v", "\x1b", "\x01", "\x7f",
            // Characters: Latin, CJK, C1 control, no-break space, line separator,
            // zero-width space, combining accent, an emoji, a noncharacter.
            "\xc3\xa9", "\xe6\x9b\xb2", "\xc2\x85", "\xc2\xa0", "\xe2\x80\xa8", "\xe2\x80\x8b", "\xcc\x81",
            "\xf0\x9f\x8e\xb5", "\xef\xbf\xbe",
            // Bytes that are no UTF-8: a lone continuation, a cut sequence, leads
            // that start nothing (F5 to FF), an overlong slash.
            "\x80", "\xe6\x9b", "\xf8\x80\x80", "\xff", "\xc0\xaf"};
        const std::size_t pick = Below(100);
        if (pick < 40) return std::string(1, static_cast<char>('a' + Below(26)));
        if (pick < 45) return std::string(1, static_cast<char>(1 + Below(255)));  // any byte but NUL
        return kCharacters[Below(std::size(kCharacters))];
    }

    std::mt19937 engine_;
};
