// A child's output as a terminal draws it, for the Linux window. The
// sequences follow xterm's "Control Sequences": CSI ends at a byte of
// 0x40-0x7E, OSC and the other strings at BEL or ST (ESC \); a control
// character inside a sequence is carried out and the sequence goes on.
#include "terminal_lines.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char kEscape = '\x1b';
constexpr std::size_t kMostParameters = 32;
constexpr int kLargestParameter = 100000;
constexpr std::size_t kTabStop = 8;

bool Between(char c, int low, int high) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= low && byte <= high;
}

// The bytes of the UTF-8 character that `lead` starts; 0 for a byte that
// starts none.
std::uint8_t CharacterLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0x80) return 1;
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    return 0;
}

char32_t CodePoint(const char* bytes, std::size_t length) {
    if (length == 1) return static_cast<unsigned char>(bytes[0]);
    char32_t point = static_cast<unsigned char>(bytes[0]) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return point;
}

// The C library's UTF-8 table of widths, whatever the program's locale.
locale_t Utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// Columns the character takes: 2 wide, 0 a combining mark, else 1.
int WidthOf(char32_t point) {
    if (point < 0x7F) return 1;
    const locale_t utf8 = Utf8Locale();
    if (utf8 == static_cast<locale_t>(nullptr)) return 1;
    const locale_t before = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(point));
    uselocale(before);
    return width < 0 ? 1 : std::min(width, 2);
}

// The DEC special graphics set over 0x5F-0x7E, as UTF-8.
const char* LineDrawing(char c) {
    static const char* const kSet[] = {"\u00a0", "\u25c6", "\u2592", "\u2409", "\u240c", "\u240d", "\u240a", "\u00b0",
                                       "\u00b1", "\u2424", "\u240b", "\u2518", "\u2510", "\u250c", "\u2514", "\u253c",
                                       "\u23ba", "\u23bb", "\u2500", "\u23bc", "\u23bd", "\u251c", "\u2524", "\u2534",
                                       "\u252c", "\u2502", "\u2264", "\u2265", "\u03c0", "\u2260", "\u00a3", "\u00b7"};
    return Between(c, 0x5F, 0x7E) ? kSet[c - 0x5F] : nullptr;
}

}  // namespace

std::string PlainText(const StyledLine& line) {
    std::string text;
    for (const StyledSpan& span : line) text += span.text;
    return text;
}

TerminalLines::TerminalLines(std::size_t longest) : longest_(std::max<std::size_t>(longest, 2)) {}

std::vector<StyledLine> TerminalLines::Add(std::string_view bytes) {
    std::vector<StyledLine> lines;
    for (const char c : bytes) Take(c, lines);
    return lines;
}

std::vector<StyledLine> TerminalLines::Finish() {
    std::vector<StyledLine> lines;
    FlushPending(lines);  // a character the stream never ended: its bytes as they are
    if (!cells_.empty()) EndLine(lines);
    state_ = State::Text;  // a sequence it never ended is dropped
    return lines;
}

void TerminalLines::Take(char c, std::vector<StyledLine>& lines) {
    switch (state_) {
        case State::Text:
            TakeText(c, lines);
            return;
        case State::Escape:
        case State::EscapeIntermediate:
            if (TakeControl(c, lines) || TakeEscape(c)) return;
            state_ = State::Text;  // no sequence: the byte is the text's again
            TakeText(c, lines);
            return;
        case State::Csi:
            if (TakeControl(c, lines)) return;
            if (Between(c, 0x20, 0x3F)) {
                TakeCsi(c);
            } else if (Between(c, 0x40, 0x7E)) {
                state_ = State::Text;
                EndCsi(c);
            } else if (!Between(c, 0x7F, 0x7F)) {
                state_ = State::Text;  // no byte of a sequence: the text's again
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

// A control character met inside an escape sequence is carried out, and
// the sequence goes on; CAN and SUB end it, ESC starts another. False for
// any other byte.
bool TerminalLines::TakeControl(char c, std::vector<StyledLine>& lines) {
    if (!Between(c, 0x00, 0x1F)) return false;
    if (c == '\x18' || c == '\x1a') {
        state_ = State::Text;
    } else if (c == kEscape) {
        state_ = State::Escape;
        designating_ = 0;
    } else {
        const State sequence = state_;
        TakeText(c, lines);
        state_ = sequence;
    }
    return true;
}

bool TerminalLines::TakeEscape(char c) {
    if (c == '\x7f') return true;  // DEL is dropped, the sequence goes on
    if (state_ == State::Escape && c == '[') {
        state_ = State::Csi;
        parameters_.assign(1, -1);
        subParameter_.assign(1, false);
        csiPlain_ = true;
        tooLong_ = false;
    } else if (state_ == State::Escape && (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_')) {
        state_ = State::String;
    } else if (Between(c, 0x20, 0x2F)) {
        designating_ = state_ == State::Escape && (c == '(' || c == ')') ? c : 0;
        state_ = State::EscapeIntermediate;
    } else if (Between(c, 0x30, 0x7E)) {
        if (state_ == State::EscapeIntermediate && designating_ != 0) {
            lineDrawing_[designating_ == '(' ? 0 : 1] = c == '0';
        } else if (state_ == State::Escape && c == '7') {
            SaveCursor();
        } else if (state_ == State::Escape && c == '8') {
            RestoreCursor();
        }
        designating_ = 0;
        state_ = State::Text;
    } else {
        return false;
    }
    return true;
}

void TerminalLines::FlushPending(std::vector<StyledLine>& lines) {
    // A UTF-8 character cut short: its bytes stand for themselves.
    const std::uint8_t length = std::exchange(pendingLength_, 0);
    for (std::uint8_t i = 0; i < length; ++i) PutCharacter(&pending_[i], 1, 1, lines);
}

void TerminalLines::TakeText(char c, std::vector<StyledLine>& lines) {
    if (pendingLength_ > 0 && !Between(c, 0x80, 0xBF)) FlushPending(lines);
    switch (c) {
        case '\n':
            EndLine(lines);
            return;
        case '\r':
            MoveTo(0);  // what follows is drawn over the line, as a progress line is
            return;
        case '\b':
            MoveTo(cursor_ > 0 ? cursor_ - 1 : 0);
            return;
        case '\t':
            MoveTo(std::min(longest_ - 1, (cursor_ / kTabStop + 1) * kTabStop));
            return;
        case '\x0e':  // SO: G1 from now on
        case '\x0f':  // SI: G0
            shifted_ = c == '\x0e' ? 1 : 0;
            return;
        case kEscape:
            state_ = State::Escape;
            designating_ = 0;
            return;
        default:
            break;
    }
    if (Between(c, 0x00, 0x1F) || c == '\x7f') return;
    TakeByte(c, lines);
}

void TerminalLines::TakeByte(char c, std::vector<StyledLine>& lines) {
    if (pendingLength_ > 0) {
        pending_[pendingLength_++] = c;
        if (pendingLength_ < pendingNeed_) return;
        const std::uint8_t length = std::exchange(pendingLength_, 0);
        const char32_t point = CodePoint(pending_, length);
        const int width = WidthOf(point);
        if (width == 0)
            JoinMark(pending_, length);
        else
            PutCharacter(pending_, length, width, lines);
        return;
    }
    const std::uint8_t need = CharacterLength(c);
    if (need > 1) {
        pending_[0] = c;
        pendingLength_ = 1;
        pendingNeed_ = need;
        return;
    }
    if (need == 1 && lineDrawing_[shifted_]) {
        if (const char* drawn = LineDrawing(c)) {
            PutCharacter(drawn, std::strlen(drawn), 1, lines);
            return;
        }
    }
    PutCharacter(&c, 1, 1, lines);  // ASCII, or a byte that is no UTF-8
}

// Erases the whole of a wide character that the cell at `column` is a half of.
void TerminalLines::ClearWide(std::size_t column) {
    if (column >= cells_.size()) return;
    const Cell& cell = cells_[column];
    const std::size_t lead = cell.width == 0 && column > 0 ? column - 1 : column;
    if (cells_[lead].width != 2 && cell.width != 0) return;
    for (std::size_t i = lead; i < std::min(lead + 2, cells_.size()); ++i) cells_[i] = Cell{{}, 0, 1, cells_[i].style};
}

void TerminalLines::PutCharacter(const char* bytes, std::size_t length, int width, std::vector<StyledLine>& lines) {
    const auto columns = static_cast<std::size_t>(width);
    // Wrapped as a terminal wraps: past the last column, or a wide
    // character the row has no room left for.
    if (atEnd_ || cursor_ + columns > longest_) EndLine(lines);
    if (cells_.size() < cursor_ + columns) cells_.resize(cursor_ + columns);
    for (std::size_t i = cursor_; i < cursor_ + columns; ++i) ClearWide(i);
    Cell& cell = cells_[cursor_];
    std::memcpy(cell.bytes, bytes, std::min(length, kCellBytes));
    cell.length = static_cast<std::uint8_t>(std::min(length, kCellBytes));
    cell.width = static_cast<std::uint8_t>(width);
    cell.style = style_;
    if (width == 2) cells_[cursor_ + 1] = Cell{{}, 0, 0, style_};
    lastColumn_ = cursor_;
    hasLast_ = true;
    if (cursor_ + columns >= longest_)
        atEnd_ = true;  // the cursor stays on the last character until the next one wraps
    else
        cursor_ += columns;
}

// A combining mark joins the character just written, if the cursor has not
// moved away from it since; else it is dropped, as a terminal drops it.
void TerminalLines::JoinMark(const char* bytes, std::size_t length) {
    if (!hasLast_ || lastColumn_ >= cells_.size()) return;
    Cell& cell = cells_[lastColumn_];
    const bool after = atEnd_ ? cursor_ == lastColumn_ : cursor_ == lastColumn_ + cell.width;
    if (!after || cell.length == 0 || cell.length + length > kCellBytes) return;
    std::memcpy(cell.bytes + cell.length, bytes, length);
    cell.length = static_cast<std::uint8_t>(cell.length + length);
}

void TerminalLines::SaveCursor() { saved_ = {cursor_, style_, {lineDrawing_[0], lineDrawing_[1]}, shifted_}; }

void TerminalLines::RestoreCursor() {
    MoveTo(std::min(saved_.column, longest_ - 1));
    style_ = saved_.style;
    std::copy(std::begin(saved_.lineDrawing), std::end(saved_.lineDrawing), lineDrawing_);
    shifted_ = saved_.shifted;
}

// A control that leaves the cursor where it is (a tab at the last column)
// keeps it about to wrap, as a terminal keeps it; a cursor move of CSI
// (`placed`) never does.
void TerminalLines::MoveTo(std::size_t column, bool placed) {
    if (column == cursor_ && !placed) return;
    cursor_ = column;
    atEnd_ = false;
    hasLast_ = false;
}

void TerminalLines::TakeCsi(char c) {
    if (c >= '0' && c <= '9') {
        int& value = parameters_.back();
        value = std::min(kLargestParameter, std::max(value, 0) * 10 + (c - '0'));
    } else if (c == ';' || c == ':') {
        if (parameters_.size() < kMostParameters) {
            parameters_.push_back(-1);
            subParameter_.push_back(c == ':');
        } else {
            tooLong_ = true;
        }
    } else {
        csiPlain_ = false;  // a private marker or an intermediate byte
    }
}

void TerminalLines::EndCsi(char final) {
    if (!csiPlain_ || tooLong_) return;
    // The first parameter, with its default of 1 for a move.
    const int first = std::max(parameters_[0], 0);
    const std::size_t count = static_cast<std::size_t>(std::max(first, 1));
    switch (final) {
        case 'm':
            ApplySgr();
            return;
        case 'K': {
            // Erase in line: to its end, from its start, or all of it.
            if (first == 0 || first == 2) {
                ClearWide(cursor_);
                cells_.resize(std::min(cells_.size(), cursor_));
            }
            if (first == 1 || first == 2) {
                ClearWide(cursor_);
                for (std::size_t i = 0; i < std::min(cursor_ + 1, cells_.size()); ++i)
                    cells_[i] = Cell{{}, 0, 1, TerminalStyle()};
            }
            hasLast_ = false;
            return;
        }
        case 'C':  // cursor forward
            MoveTo(std::min(longest_ - 1, cursor_ + count), true);
            return;
        case 'D':  // cursor backward
            MoveTo(cursor_ > count ? cursor_ - count : 0, true);
            return;
        case 'G':  // to a column, counted from 1
        case '`':
            MoveTo(std::min(longest_ - 1, count - 1), true);
            return;
        case 's':
            SaveCursor();
            return;
        case 'u':
            RestoreCursor();
            return;
        default:
            return;  // rows, screens and modes: a log has none
    }
}

void TerminalLines::ApplySgr() {
    const auto at = [&](std::size_t i) { return i < parameters_.size() ? std::max(parameters_[i], 0) : -1; };
    const auto sub = [&](std::size_t i) { return i < subParameter_.size() && subParameter_[i]; };
    const auto part = [&](std::size_t j) { return static_cast<std::uint8_t>(std::min(std::max(at(j), 0), 255)); };
    const auto colour = [&](std::size_t& i, TerminalColour& into) {
        if (sub(i + 1)) {
            // 38:5:N and 38:2:[CS]:R:G:B, as xterm reads them: the fields
            // are the sub-parameters after the 38, the colour space one
            // there when four follow the 2.
            std::size_t end = i + 1;
            while (sub(end)) ++end;
            const std::size_t fields = end - i - 1;
            if (at(i + 1) == 5 && fields >= 2 && at(i + 2) <= 255) {
                into = {TerminalColour::Kind::Indexed, part(i + 2)};
            } else if (at(i + 1) == 2 && fields >= 4) {
                const std::size_t red = fields >= 5 ? i + 3 : i + 2;
                into = {TerminalColour::Kind::Rgb, 0, part(red), part(red + 1), part(red + 2)};
            }
            i = end - 1;
            return;
        }
        // 38;5;N and 38;2;R;G;B, their 48 forms likewise.
        if (at(i + 1) == 5 && at(i + 2) >= 0) {
            if (at(i + 2) <= 255) into = {TerminalColour::Kind::Indexed, part(i + 2)};
            i += 2;
        } else if (at(i + 1) == 2 && at(i + 4) >= 0) {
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
        // A code's own sub-parameters (4:3, a curly underline) are no codes.
        while (sub(i + 1)) ++i;
    }
}

void TerminalLines::EndLine(std::vector<StyledLine>& lines) {
    // The row as drawn: a blank inside it is a space, the blanks at its end
    // are nothing.
    std::size_t end = cells_.size();
    while (end > 0 && cells_[end - 1].length == 0) --end;
    StyledLine line;
    for (std::size_t i = 0; i < end; ++i) {
        const Cell& cell = cells_[i];
        if (cell.width == 0) continue;
        if (line.empty() || !(line.back().style == cell.style)) line.push_back({std::string(), cell.style});
        if (cell.length == 0)
            line.back().text += ' ';
        else
            line.back().text.append(cell.bytes, cell.length);
    }
    lines.push_back(std::move(line));
    cells_.clear();
    cursor_ = 0;
    atEnd_ = false;
    hasLast_ = false;
}
