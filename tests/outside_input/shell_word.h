// What a POSIX shell (bash, for $'…') reads one word as: the tests' check
// that a quoted name pastes back into a shell as the name itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The bytes the shell makes of `text` as one word, or none when it is not
/// one word of plain, '…', $'…' and "…" parts (an unquoted blank or
/// special character, an unended quote).
inline std::optional<std::string> ShellWord(std::string_view text) {
    std::string word;
    std::size_t i = 0;
    const auto octal = [&](std::size_t& at) {
        int value = 0;
        for (int digits = 0; digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++digits)
            value = value * 8 + (text[at++] - '0');
        return static_cast<char>(value);
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            word.append(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '\'') {
            for (i += 2;;) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '\'') break;
                if (text[i] != '\\') {
                    word += text[i++];
                    continue;
                }
                if (++i >= text.size()) return std::nullopt;
                const std::string_view letters = "abfnrtv\\'\"", values = "\a\b\f\n\r\t\v\\'\"";
                if (const std::size_t at = letters.find(text[i]); at != std::string_view::npos) {
                    word += values[at];
                    ++i;
                } else if (text[i] >= '0' && text[i] <= '7') {
                    word += octal(i);
                } else {
                    word += '\\';
                    word += text[i++];
                }
            }
            ++i;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') break;
                if (text[i] == '\\' && i + 1 < text.size() &&
                    std::string_view("$`\"\\").find(text[i + 1]) != std::string_view::npos)
                    ++i;
                else if (text[i] == '$' || text[i] == '`' || text[i] == '!')
                    return std::nullopt;  // expanded
                word += text[i];
            }
            ++i;
        } else if (c == '\\') {
            if (i + 1 >= text.size()) return std::nullopt;
            word += text[i + 1];
            i += 2;
        } else if (std::string_view(" \t\n|&;<>()$`*?[!").find(c) != std::string_view::npos ||
                   ((c == '#' || c == '~') && i == 0) || static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;  // ends the word, or is expanded
        } else {
            word += c;
            ++i;
        }
    }
    return word;
}
