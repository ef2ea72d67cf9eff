// The source files and lines an output line names.
#include "source_links.h"

#include <algorithm>

namespace {

constexpr std::size_t kMostLinks = 4;
constexpr std::size_t kMostLookUps = 8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The digits from `at` on; their count.
std::size_t DigitsAt(std::string_view line, std::size_t at) {
    std::size_t end = at;
    while (end < line.size() && IsDigit(line[end])) ++end;
    return end - at;
}

// The start of the word that ends before `end`: after the last blank or
// opening quote or bracket.
std::size_t WordStart(std::string_view line, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && !IsBlank(line[start - 1]) && line[start - 1] != '"' && line[start - 1] != '\'' &&
           line[start - 1] != '[' && line[start - 1] != '(')
        --start;
    return start;
}

// Every place a name may stand, as (start, end) of the name.
std::vector<std::pair<std::size_t, std::size_t>> Candidates(std::string_view line) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '[') {
            // [path:line]
            const std::size_t close = line.find(']', i + 1);
            if (close == std::string_view::npos) continue;
            const std::size_t colon = line.rfind(':', close);
            if (colon == std::string_view::npos || colon <= i + 1) continue;
            if (DigitsAt(line, colon + 1) == close - colon - 1 && close > colon + 1) found.emplace_back(i + 1, colon);
        } else if ((c == ':' || c == '(') && i + 1 < line.size() && IsDigit(line[i + 1])) {
            // path:line: and path(line)
            const std::size_t after = i + 1 + DigitsAt(line, i + 1);
            if (after >= line.size() || line[after] != (c == ':' ? ':' : ')')) continue;
            const std::size_t start = WordStart(line, i);
            if (start < i && (start == 0 || line[start - 1] != '[')) found.emplace_back(start, i);
        }
    }
    return found;
}

}  // namespace

std::vector<SourceLink> SourceLinks(std::string_view line, const std::function<bool(const std::string&)>& exists) {
    std::vector<SourceLink> links;
    auto candidates = Candidates(line);
    std::sort(candidates.begin(), candidates.end());
    std::size_t lookUps = 0;
    for (const auto& [start, end] : candidates) {
        if (links.size() == kMostLinks || lookUps == kMostLookUps) break;
        if (!links.empty() && start < links.back().start + links.back().length) continue;
        std::string path(line.substr(start, end - start));
        ++lookUps;
        if (!exists(path)) continue;
        links.push_back({start, end - start, std::move(path)});
    }
    return links;
}
