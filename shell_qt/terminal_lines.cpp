// A child's output as a terminal shows it, for the Linux window. The
// sequences follow xterm's "Control Sequences": CSI ends at a byte of
// 0x40-0x7E, OSC and the other strings at BEL or ST (ESC \).
#include "terminal_lines.h"

#include <algorithm>

namespace {

constexpr char kEscape = '\x1b';
constexpr std::size_t kMostParameters = 32;
constexpr int kLargestParameter = 100000;

bool Between(char c, int low, int high) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= low && byte <= high;
}

// The bytes of the UTF-8 character that `lead` starts; 1 for any other byte.
std::uint8_t CharacterLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 && byte <= 0xF7 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

}  // namespace

std::string PlainText(const StyledLine& line) {
    std::string text;
    for (const StyledSpan& span : line) text += span.text;
    return text;
}

std::vector<StyledLine> TerminalLines::Add(std::string_view bytes) {
    std::vector<StyledLine> lines;
    for (const char c : bytes) Take(c, lines);
    return lines;
}

std::vector<StyledLine> TerminalLines::Finish() {
    std::vector<StyledLine> lines;
    if (!cells_.empty()) EndLine(lines);
    state_ = State::Text;  // a sequence the stream never ended is dropped
    return lines;
}

void TerminalLines::Take(char c, std::vector<StyledLine>& lines) {
    switch (state_) {
        case State::Text:
            TakeText(c, lines);
            return;
        case State::Escape:
            if (c == '[') {
                state_ = State::Csi;
                parameters_.assign(1, -1);
                csiPlain_ = true;
                tooLong_ = false;
            } else if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_') {
                state_ = State::String;
            } else if (Between(c, 0x20, 0x2F)) {
                state_ = State::EscapeIntermediate;
            } else if (Between(c, 0x30, 0x7E)) {
                state_ = State::Text;
            } else if (c != kEscape) {
                // No sequence: the byte is the text's again.
                state_ = State::Text;
                TakeText(c, lines);
            }
            return;
        case State::EscapeIntermediate:
            if (Between(c, 0x20, 0x2F)) return;
            state_ = State::Text;
            if (!Between(c, 0x30, 0x7E)) TakeText(c, lines);
            return;
        case State::Csi:
            if (Between(c, 0x30, 0x3F) || Between(c, 0x20, 0x2F)) {
                TakeCsi(c);
            } else if (Between(c, 0x40, 0x7E)) {
                state_ = State::Text;
                EndCsi(c);
            } else {
                state_ = State::Text;
                TakeText(c, lines);
            }
            return;
        case State::String:
            // An unended string ends with its line: it hides no later one.
            if (c == '\a' || c == '\x18' || c == '\x1a') state_ = State::Text;
            if (c == kEscape) state_ = State::StringEscape;
            if (c == '\n') {
                state_ = State::Text;
                EndLine(lines);
            }
            return;
        case State::StringEscape:
            state_ = State::Escape;
            if (c == '\\')
                state_ = State::Text;
            else
                Take(c, lines);
            return;
    }
}

void TerminalLines::TakeText(char c, std::vector<StyledLine>& lines) {
    if (c == '\n') {
        EndLine(lines);
    } else if (c == '\r') {
        cursor_ = 0;  // what follows is written over the line, as a progress line is
    } else if (c == kEscape) {
        state_ = State::Escape;
    } else if (c == '\t' || !(Between(c, 0x00, 0x1F) || c == '\x7f')) {
        Put(c, lines);
    }
}

void TerminalLines::TakeCsi(char c) {
    if (c >= '0' && c <= '9') {
        int& value = parameters_.back();
        value = std::min(kLargestParameter, std::max(value, 0) * 10 + (c - '0'));
    } else if (c == ';' || c == ':') {
        // A colon parts a colour's fields (38:2:r:g:b); it is read as a ';'.
        if (parameters_.size() < kMostParameters)
            parameters_.push_back(-1);
        else
            tooLong_ = true;
    } else {
        csiPlain_ = false;  // a private marker or an intermediate byte
    }
}

void TerminalLines::EndCsi(char final) {
    if (!csiPlain_ || tooLong_) return;
    if (final == 'm') {
        ApplySgr();
    } else if (final == 'K') {
        // Erase in line: to its end, from its start, or all of it.
        const int mode = std::max(parameters_[0], 0);
        if (mode == 0 || mode == 2) cells_.resize(std::min(cells_.size(), cursor_));
        if (mode == 1 || mode == 2)
            for (std::size_t i = 0; i < std::min(cursor_ + (mode == 1 ? 1 : 0), cells_.size()); ++i)
                cells_[i] = {{' '}, 1, TerminalStyle()};
    }
}

void TerminalLines::ApplySgr() {
    const auto at = [&](std::size_t i) { return i < parameters_.size() ? std::max(parameters_[i], 0) : -1; };
    const auto colour = [&](std::size_t& i, TerminalColour& into) {
        // 38;5;N and 38;2;R;G;B, their 48 forms likewise.
        if (at(i + 1) == 5 && at(i + 2) >= 0) {
            if (at(i + 2) <= 255) into = {TerminalColour::Kind::Indexed, static_cast<std::uint8_t>(at(i + 2))};
            i += 2;
        } else if (at(i + 1) == 2 && at(i + 4) >= 0) {
            const auto part = [&](std::size_t j) { return static_cast<std::uint8_t>(std::min(at(j), 255)); };
            into = {TerminalColour::Kind::Rgb, 0, part(i + 2), part(i + 3), part(i + 4)};
            i += 4;
        } else {
            i = parameters_.size();  // malformed: the rest means nothing
        }
    };
    const auto indexed = [](int index) {
        return TerminalColour{TerminalColour::Kind::Indexed, static_cast<std::uint8_t>(index)};
    };
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const int code = at(i);
        if (code >= 30 && code <= 37) style_.foreground = indexed(code - 30);
        if (code >= 90 && code <= 97) style_.foreground = indexed(code - 90 + 8);
        if (code >= 40 && code <= 47) style_.background = indexed(code - 40);
        if (code >= 100 && code <= 107) style_.background = indexed(code - 100 + 8);
        switch (code) {
            case 0:
                style_ = TerminalStyle();
                break;
            case 1:
                style_.bold = true;
                break;
            case 2:
                style_.faint = true;
                break;
            case 3:
                style_.italic = true;
                break;
            case 4:
            case 21:
                style_.underline = true;
                break;
            case 7:
                style_.inverse = true;
                break;
            case 22:
                style_.bold = style_.faint = false;
                break;
            case 23:
                style_.italic = false;
                break;
            case 24:
                style_.underline = false;
                break;
            case 27:
                style_.inverse = false;
                break;
            case 38:
                colour(i, style_.foreground);
                break;
            case 39:
                style_.foreground = TerminalColour();
                break;
            case 48:
                colour(i, style_.background);
                break;
            case 49:
                style_.background = TerminalColour();
                break;
            default:
                break;  // the colours above, and what the view does not draw
        }
    }
}

void TerminalLines::Put(char c, std::vector<StyledLine>& lines) {
    // A UTF-8 sequence's later bytes stay with its first: one character.
    if (Between(c, 0x80, 0xBF) && cursor_ > 0) {
        Cell& last = cells_[cursor_ - 1];
        if (last.length < CharacterLength(last.bytes[0])) {
            last.bytes[last.length++] = c;
            return;
        }
    }
    if (cursor_ == cells_.size() && cells_.size() == longest_) {
        // A piece of a longer line: the rest goes on in the next.
        EndLine(lines);
    }
    const Cell cell{{c}, 1, style_};
    if (cursor_ < cells_.size())
        cells_[cursor_] = cell;
    else
        cells_.push_back(cell);
    ++cursor_;
}

void TerminalLines::EndLine(std::vector<StyledLine>& lines) {
    StyledLine line;
    for (const Cell& cell : cells_) {
        if (line.empty() || !(line.back().style == cell.style)) line.push_back({std::string(), cell.style});
        line.back().text.append(cell.bytes, cell.length);
    }
    lines.push_back(std::move(line));
    cells_.clear();
    cursor_ = 0;
}
