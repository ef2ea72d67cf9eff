// The source files and lines an output line names. A name may hold any
// character, "]" and ":" too, so each place is read from its end (":12]",
// ":12:", "(12)") back to where the name may begin, and linked only where
// the whole name is a file: never a shorter part of a longer name.
#include "source_links.h"

#include <algorithm>

namespace {

constexpr std::size_t kMostLinks = 4;
constexpr std::size_t kMostLookUps = 12;
// Of the "]" after a "[", of the starts before a GNU location: the nearest
// ones are looked at, so that a long line costs few look-ups.
constexpr std::size_t kMostEnds = 4;
constexpr std::size_t kMostStarts = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool BeginsAName(char c) { return c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '[' || c == '('; }

std::size_t DigitsAt(std::string_view line, std::size_t at) {
    std::size_t end = at;
    while (end < line.size() && IsDigit(line[end])) ++end;
    return end - at;
}

// A place a name may stand: the name's bytes from `start` to `nameEnd`,
// its line number up to `end`; `located` false for a bracket that holds a
// name without a line.
struct Place {
    std::size_t start, nameEnd, end;
    bool located;
};

class Finder {
public:
    Finder(std::string_view line, const std::function<bool(const std::string&)>& exists)
        : line_(line), exists_(exists) {}

    // The file a "[" at `open` names: the longest bracketed text that is a
    // file, "path:line" or a bare path (which is no link, but no shorter
    // text in it is one either).
    std::optional<Place> Bracketed(std::size_t open) {
        std::vector<std::size_t> closes;
        for (std::size_t at = line_.find(']', open + 1); at != std::string_view::npos && closes.size() < kMostEnds;
             at = line_.find(']', at + 1))
            closes.push_back(at);
        for (auto close = closes.rbegin(); close != closes.rend(); ++close) {
            const std::string_view text = line_.substr(open + 1, *close - open - 1);
            const std::size_t colon = text.rfind(':');
            const bool numbered = colon != std::string_view::npos && colon > 0 && colon + 1 < text.size() &&
                                  DigitsAt(text, colon + 1) == text.size() - colon - 1;
            if (numbered && IsFile(open + 1, open + 1 + colon)) return Place{open + 1, open + 1 + colon, *close, true};
            if (IsFile(open + 1, *close)) return Place{open + 1, *close, *close, false};
        }
        return std::nullopt;
    }

    // The file before a GNU location whose ':' or '(' is at `mark`: the
    // longest name back to `floor` (the line's start, or the end of what
    // was found before) or to a blank, quote or bracket.
    std::optional<Place> BeforeMark(std::size_t floor, std::size_t mark, std::size_t end) {
        std::vector<std::size_t> starts;
        for (std::size_t at = mark; at > floor && starts.size() < kMostStarts; --at)
            if (BeginsAName(line_[at - 1])) starts.push_back(at);
        if (starts.size() < kMostStarts) starts.push_back(floor);
        for (auto start = starts.rbegin(); start != starts.rend(); ++start)
            if (*start < mark && IsFile(*start, mark)) return Place{*start, mark, end, true};
        return std::nullopt;
    }

    bool Spent() const { return lookUps_ >= kMostLookUps; }

private:
    bool IsFile(std::size_t from, std::size_t to) {
        if (Spent()) return false;
        ++lookUps_;
        return exists_(std::string(line_.substr(from, to - from)));
    }

    std::string_view line_;
    const std::function<bool(const std::string&)>& exists_;
    std::size_t lookUps_ = 0;
};

}  // namespace

std::vector<SourceLink> SourceLinks(std::string_view line, const std::function<bool(const std::string&)>& exists) {
    std::vector<SourceLink> links;
    Finder finder(line, exists);
    std::size_t taken = 0;  // where the last place found ends
    for (std::size_t i = 0; i < line.size() && links.size() < kMostLinks && !finder.Spent(); ++i) {
        if (i < taken) continue;
        std::optional<Place> place;
        const char c = line[i];
        if (c == '[') {
            place = finder.Bracketed(i);
        } else if ((c == ':' || c == '(') && i + 1 < line.size() && IsDigit(line[i + 1])) {
            // path:line: (and path:line:column:) and path(line)
            const std::size_t after = i + 1 + DigitsAt(line, i + 1);
            if (after < line.size() && line[after] == (c == ':' ? ':' : ')'))
                place = finder.BeforeMark(taken, i, after);
        }
        if (!place) continue;
        taken = place->end + 1;
        if (place->located)
            links.push_back({place->start, place->end - place->start,
                             std::string(line.substr(place->start, place->nameEnd - place->start))});
    }
    return links;
}
