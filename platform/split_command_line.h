// The splitting of a Windows command line into its arguments, portable so
// that it is tested and fuzzed everywhere.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Splits a command line into its tokens; the first is the program name as
/// typed. Blanks (any code 0x20 or lower) separate tokens outside quotation
/// marks; the marks themselves are dropped; an empty pair of them before a
/// token is skipped; splitting stops at the first empty token. `next`
/// steps over one whole character (double-byte characters are never cut).
template <typename Char, typename Next>
std::vector<std::basic_string<Char>> SplitCommandLine(std::basic_string_view<Char> line, Next next) {
    using Unsigned = std::make_unsigned_t<Char>;
    const auto blank = [](Char c) { return static_cast<Unsigned>(c) <= 0x20; };
    std::vector<std::basic_string<Char>> tokens;
    std::size_t at = 0;
    for (;;) {
        for (;;) {
            while (at < line.size() && blank(line[at])) at = next(line, at);
            if (at + 1 >= line.size() || line[at] != Char('"') || line[at + 1] != Char('"')) break;
            at += 2;
        }
        std::basic_string<Char> token;
        bool quoted = false;
        while (at < line.size() && (quoted || !blank(line[at]))) {
            const std::size_t end = next(line, at);
            if (line[at] == Char('"'))
                quoted = !quoted;
            else
                token.append(line.substr(at, end - at));
            at = end;
        }
        if (token.empty()) return tokens;
        tokens.push_back(std::move(token));
    }
}
