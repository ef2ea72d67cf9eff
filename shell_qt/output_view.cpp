// The view of the assembler's output: rows laid out and drawn as they come
// into sight, scrolling, selection, links and keys.
#include "output_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLine>
#include <QUrl>
#include <algorithm>

#include "output_accessible.h"
#include "output_styles.h"
#include "view_colours.h"

namespace {

// In pixels, on each side of the text. Drawing adds it, and whatever turns a point into a column
// has to take it off again.
constexpr int kMargin = 4;
// New lines are drawn at most this often, however fast they come.
constexpr int kFrameMs = 16;
// Past this many rows laid out, those out of sight are let go of.
constexpr std::size_t kLaidOutKept = 64;
constexpr std::size_t kFormatsKept = 4096;
constexpr int kFocusFrame = 2;  // pixels, inside the margin

// Dots, slashes and hyphens count as part of a word, so a double click takes a path such as
// "src/song-1.asm" whole. A colon does not, so in "song.asm:5" it stops before the line number.
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'/' || c == u'-'; }

}  // namespace

OutputView::OutputView(QWidget* parent) : QAbstractScrollArea(parent) {
    OutputAccessible::Install();
    setFocusPolicy(Qt::StrongFocus);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long lines wrap, so that a closing word is in sight
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(true);  // the hand over a link
    // The scroll bar counts rows, not pixels: its value is the index of the top row.
    verticalScrollBar()->setSingleStep(1);
}

OutputView::~OutputView() = default;

int OutputView::BeginBuild(const QString& heading) {
    const int build = rows_.Begin(heading);
    // The limit is applied after the new section is there, so that it counts too. The new one is
    // still running and so cannot be let go of here.
    rows_.LetGoOfEnded(kBuildsKept);
    Changed();
    return build;
}

void OutputView::AddLines(int build, const std::vector<StyledLine>& lines, bool errorStream) {
    // Lines that arrive after their build has ended or been let go of are refused by the rows, and
    // then nothing is redrawn.
    if (lines.empty() || !rows_.Add(build, lines, errorStream, kLinesKept)) return;
    laidOut_.erase({build, RowKey::kNote});  // its count may have changed
    Changed();
}

void OutputView::EndBuild(int build, const QString& closing, bool failed) {
    if (!rows_.End(build, closing, failed)) return;
    // Builds that ran when the limit was last applied were spared; now that this one has ended, it
    // or an older one may go.
    rows_.LetGoOfEnded(kBuildsKept);
    Changed();
}

void OutputView::ClearEnded() {
    rows_.LetGoOfEnded();
    Changed();
}

void OutputView::Changed() {
    // The revision makes the cached row offsets stale at once, although the drawing waits for the
    // timer.
    ++revision_;
    // A running timer is left alone. Restarting it at each change would put the refresh off for as
    // long as lines keep coming faster than the interval.
    if (!refresh_.isActive()) refresh_.start(kFrameMs, this);
}

void OutputView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != refresh_.timerId()) return QAbstractScrollArea::timerEvent(event);
    // The timer would fire again and again; stopping it makes one refresh for each batch of
    // changes, and lets Changed() start it anew.
    refresh_.stop();
    Refresh();
}

// For changes that make the layouts themselves wrong, such as a new width or font. References from
// LayOut() and pointers from PlacedRows() do not outlive this.
void OutputView::Forget() {
    laidOut_.clear();
    Changed();
}

// The reference may end with the next call, which can empty the cache, so a caller copies the
// format at once, as FormatsOf does.
const QTextCharFormat& OutputView::Format(StyleKey key) const {
    auto found = formats_.find(key);
    if (found == formats_.end()) {
        // A program that changes its 24-bit colour at every character
        // costs no more than this many formats.
        if (formats_.size() >= kFormatsKept) formats_.clear();
        found = formats_.emplace(key, FormatOf(key, palette())).first;
    }
    return found->second;
}

QList<QTextLayout::FormatRange> OutputView::FormatsOf(const Row& row) const {
    QList<QTextLayout::FormatRange> formats;
    for (const RowPiece& piece : row.pieces) {
        QTextLayout::FormatRange range{piece.start, piece.length, Format(piece.key)};
        // The underline goes on the range's own copy; the cached format is shared with text of
        // that style that is no link.
        if (!piece.href.isEmpty()) range.format.setFontUnderline(true);
        formats.push_back(range);
    }
    return formats;
}

// Layouts are kept by row key, not index, so they still fit when older rows go and indexes shift.
// The reference lasts until the row is let go of by a refresh, a Forget() or, for the note, by
// AddLines().
const OutputView::Laid& OutputView::LayOut(int index) const {
    const RowKey key = rows_.KeyAt(index);
    std::unique_ptr<Laid>& laid = laidOut_[key];
    if (!laid) {
        laid = std::make_unique<Laid>();
        // Links are looked for here, once for each layout, so a drawn row shows the files that
        // existed when it was laid out.
        laid->row = rows_.At(index, true);
        laid->layout.setText(laid->row.text);
        laid->layout.setFont(font());
        QTextOption option;
        // A word longer than the line is broken anywhere: there is no horizontal scroll bar to
        // reach its end with.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        laid->layout.setTextOption(option);
        laid->layout.setFormats(FormatsOf(laid->row));
        laid->layout.setCacheEnabled(true);
        const qreal width = std::max(1, viewport()->width() - 2 * kMargin);
        qreal height = 0;
        laid->layout.beginLayout();
        for (QTextLine line = laid->layout.createLine(); line.isValid(); line = laid->layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        laid->layout.endLayout();
        // Rounded up so that the next row does not overlap, and at least 1 so that loops that add
        // up heights always get further.
        laid->height = std::max(1, static_cast<int>(std::ceil(height)));
    }
    // Marks the row as used in this round; Refresh() lets go of rows by this mark.
    laid->used = generation_;
    return *laid;
}

int OutputView::TopIndex() const {
    const int count = rows_.Count();
    // The row at the top may be gone; IndexOf then gives the one after it, or Count(), which is
    // brought back to the last row.
    return count == 0 ? 0 : std::min(rows_.IndexOf(top_), count - 1);
}

// The rows from the top down to the bottom edge, the last perhaps cut off by it. Each holds a
// pointer into the kept layouts, so the result is for use at once, not for keeping.
std::vector<OutputView::Placed> OutputView::PlacedRows() const {
    std::vector<Placed> placed;
    const int count = rows_.Count();
    for (int index = TopIndex(), y = kMargin; index < count && y < viewport()->height(); ++index) {
        const Laid& laid = LayOut(index);
        placed.push_back({index, y, &laid});
        y += laid.height;
    }
    return placed;
}

void OutputView::Refresh() {
    ++generation_;
    const int count = rows_.Count();
    // The last rows that fill the view: the top when it follows the end.
    int last = count;
    // Counts back from the end. With 12 rows of 20 pixels and room for 100, five rows fit and
    // `last` becomes 7.
    for (int filled = 0, room = viewport()->height() - 2 * kMargin; last > 0;) {
        const int height = LayOut(last - 1).height;
        // The first row is taken even if it is taller than the view; otherwise `last` would stay
        // at the row count, which is no row.
        if (filled > 0 && filled + height > room) break;
        filled += height;
        --last;
    }
    // When the view does not follow the end, the top row stays, but no further down than `last`,
    // so that no empty space opens below the text.
    const int top = follow_ ? last : std::min(TopIndex(), last);
    QScrollBar* bar = verticalScrollBar();
    // Setting the range or value calls scrollContentsBy(), which would take this for scrolling by
    // the user and change follow_ and top_ halfway through.
    scrolling_ = true;
    bar->setRange(0, last);
    // One row less than fits, so that a page keeps a row of the one before: 12 rows with `last` 7
    // give 4.
    bar->setPageStep(std::max(1, count - last - 1));
    bar->setValue(top);
    scrolling_ = false;
    top_ = count == 0 ? RowKey() : rows_.KeyAt(top);
    // Kept: the rows the last drawing and this refresh laid out.
    if (laidOut_.size() > kLaidOutKept)
        std::erase_if(laidOut_, [this](const auto& e) { return e.second->used + 1 < generation_; });
    viewport()->update();
}

void OutputView::scrollContentsBy(int, int) {
    if (scrolling_) return;
    const int value = verticalScrollBar()->value();
    // Scrolling away from the end stops the view from following new lines; coming back to the end
    // starts it again.
    follow_ = value >= verticalScrollBar()->maximum();
    // The place is remembered as a key, so that it stays on the same row when older ones are
    // dropped.
    if (rows_.Count() > 0) top_ = rows_.KeyAt(std::min(value, rows_.Count() - 1));
    viewport()->update();
}

void OutputView::ScrollTo(int index) {
    // The refresh may still be waiting for its timer. Without it here, the bar's old range could
    // cut off an index among the newest rows.
    Refresh();
    verticalScrollBar()->setValue(index);
}

void OutputView::EnsureVisible(int index) {
    // A row above the view becomes the top row.
    if (index < TopIndex()) return ScrollTo(index);
    // Down to it: the rows above it that still fit stay in sight.
    int top = index;
    // Walks up from the row while there is room. With room for 100, rows of 20 and the top at 0,
    // row 7 takes rows 6 to 3 with it, and the new top is 3. If the walk gets back to the present
    // top, the row is already in sight and nothing scrolls.
    for (int filled = LayOut(index).height, room = viewport()->height() - 2 * kMargin; top > TopIndex(); --top) {
        const int height = LayOut(top - 1).height;
        if (filled + height > room) break;
        filled += height;
    }
    if (top > TopIndex()) ScrollTo(top);
}

void OutputView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (rows_.Count() == 0) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholder_);
        return;
    }
    // A drawing is a round of its own; a refresh keeps rows used in its own round or the one
    // before, so the rows drawn here survive the next refresh.
    ++generation_;
    // The caret comes before the anchor when the selection was made upwards, so the two are put in
    // order first.
    const auto [first, last] = std::minmax(anchor_, caret_);
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    for (const Placed& row : PlacedRows()) {
        const Laid& laid = *row.laid;
        const QPointF at(kMargin, row.y);
        QList<QTextLayout::FormatRange> selections;
        const RowKey key = laid.row.key;
        // Keys are compared by order, so this holds even if the row at either end is gone. A
        // selection from column 5 of one row to column 3 two rows down marks the first from 5 on,
        // the middle one whole and the last up to 3.
        if (first != last && first.row <= key && key <= last.row) {
            const int from = key == first.row ? first.column : 0;
            const int to = key == last.row ? last.column : static_cast<int>(laid.row.text.size());
            if (to > from) selections.push_back({from, to - from, selected});
        }
        laid.layout.draw(&painter, at, selections);
        if (hasFocus() && caret_.row == key) DrawCaret(painter, row);
    }
    if (hasFocus()) DrawFocusFrame(painter);
}

void OutputView::DrawCaret(QPainter& painter, const Placed& row) const {
    // Two pixels wide, from a pixel left of the character on: seen at the
    // first column too, where a one-pixel caret meets the margin.
    const QTextLayout& layout = row.laid->layout;
    // The caret is kept apart from the text, so its column is brought into the row before it is
    // used.
    const int column = std::clamp(caret_.column, 0, static_cast<int>(row.laid->row.text.size()));
    const QTextLine line = layout.lineForTextPosition(column);
    if (!line.isValid()) return;
    const int x = kMargin + static_cast<int>(line.cursorToX(column));
    painter.fillRect(QRect(x - 1, row.y + static_cast<int>(line.y()), 2, static_cast<int>(line.height())),
                     Readable(palette().color(QPalette::Text), palette().color(QPalette::Base)));
}

void OutputView::DrawFocusFrame(QPainter& painter) const {
    // The view draws no frame of the style's own when it has the focus:
    // this one shows where the keys go.
    const QColor colour = Readable(palette().color(QPalette::Highlight), palette().color(QPalette::Base),
                                   ViewColours::kLeastFrameContrast);
    const QRect box = viewport()->rect();
    painter.setPen(QPen(colour, kFocusFrame));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the rectangle's edge, so half its width is taken off each side;
    // otherwise the outer half would be cut off by the viewport.
    painter.drawRect(box.adjusted(kFocusFrame / 2, kFocusFrame / 2, -kFocusFrame / 2, -kFocusFrame / 2));
}

void OutputView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Rows wrap at the viewport's width, so no layout fits any more.
    Forget();
}

void OutputView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    Changed();
}

void OutputView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // Formats are made from the palette and layouts hold copies of them, so both have to go.
        // If the layouts stayed, rows in sight would keep their old colours.
        formats_.clear();
        Forget();
    }
}

bool OutputView::event(QEvent* event) {
    // The Menu key: the menu opens at the caret, not where the pointer is.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        RequestMenuAtCaret();
        return true;
    }
    // Copying and selecting are the view's own, before any shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes Qt send the key on to this view as a key press instead
            // of triggering a shortcut of the window.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

OutputView::Position OutputView::PositionOf(int row, int column) const {
    // A row out of range gives a default position, whose key sorts before every row.
    if (row < 0 || row >= rows_.Count()) return {};
    return {rows_.KeyAt(row), column};
}

void OutputView::SetCaret(const Position& at, bool keepAnchor) {
    caret_ = at;
    // Without keepAnchor the anchor comes along, which ends any selection.
    if (!keepAnchor) anchor_ = at;
    ScrollToPosition(at);
    CaretMoved();
}

void OutputView::CaretMoved() {
    viewport()->update();
    // The offsets below may need the text of every row, so that work is left out while no
    // assistive technology listens.
    if (!QAccessible::isActive()) return;
    // A screen reader reads the line the caret comes to, and what is selected.
    QAccessibleTextCursorEvent cursor(this, OffsetOf(caret_));
    QAccessible::updateAccessibility(&cursor);
    const auto [first, last] = std::minmax(anchor_, caret_);
    QAccessibleTextSelectionEvent selection(this, OffsetOf(first), OffsetOf(last));
    QAccessible::updateAccessibility(&selection);
}

void OutputView::ScrollToPosition(const Position& at) {
    const int index = rows_.IndexOf(at.row);
    if (index < rows_.Count()) EnsureVisible(index);
}

// In viewport coordinates, and null when the row is not among those laid out in sight. Callers use
// null to tell that a place cannot be seen.
QRect OutputView::CharacterRect(const Position& at) const {
    const int index = rows_.IndexOf(at.row);
    for (const Placed& row : PlacedRows()) {
        if (row.index != index) continue;
        const QTextLayout& layout = row.laid->layout;
        const QTextLine line = layout.lineForTextPosition(at.column);
        if (!line.isValid()) break;
        const int x = static_cast<int>(line.cursorToX(at.column));
        // The next cursor position, not the next column, so that a character made of several units
        // gets its full width. At the end of the text the two are the same, and the width becomes
        // 1.
        const int next = static_cast<int>(line.cursorToX(layout.nextCursorPosition(at.column)));
        return QRect(kMargin + x, row.y + static_cast<int>(line.y()), std::max(1, next - x),
                     static_cast<int>(line.height()));
    }
    return {};
}

// Where each row starts in the text as a whole, with the end as one entry more. Rows "ab" and
// "cde" give 0, 3 and 7. It is built again when the revision has changed, since it reads every
// row.
const std::vector<int>& OutputView::RowStarts() const {
    if (startsRevision_ != revision_) {
        rowStarts_.clear();
        int offset = 0;
        for (int index = 0, count = rows_.Count(); index < count; ++index) {
            rowStarts_.push_back(offset);
            offset += static_cast<int>(rows_.At(index, false).text.size()) + 1;  // and its line break
        }
        rowStarts_.push_back(offset);
        startsRevision_ = revision_;
    }
    return rowStarts_;
}

// The last row has no line break after it, so one is taken off: 7 becomes 6 for "ab" and "cde".
// With no rows the one entry is 0, and the count stays 0.
int OutputView::CharacterCount() const { return std::max(0, RowStarts().back() - 1); }

int OutputView::OffsetOf(const Position& at) const {
    const std::vector<int>& starts = RowStarts();
    const int index = rows_.IndexOf(at.row);
    if (index >= rows_.Count()) return CharacterCount();
    const int length = starts[static_cast<std::size_t>(index) + 1] - starts[static_cast<std::size_t>(index)] - 1;
    // If the row is gone, the column meant another text, so the start of the row that follows is
    // given instead.
    return starts[static_cast<std::size_t>(index)] +
           (rows_.KeyAt(index) == at.row ? std::clamp(at.column, 0, length) : 0);
}

OutputView::Position OutputView::PositionAtOffset(int offset) const {
    const std::vector<int>& starts = RowStarts();
    if (rows_.Count() == 0) return {};
    offset = std::clamp(offset, 0, CharacterCount());
    // The last entry is the end, not a row, and is left out. With starts 0 and 3, offset 2 is
    // column 2 of the first row, its end, and offset 3 is column 0 of the second.
    const auto next = std::upper_bound(starts.begin(), starts.end() - 1, offset);
    const int index = static_cast<int>(next - starts.begin()) - 1;
    return {rows_.KeyAt(index), offset - starts[static_cast<std::size_t>(index)]};
}

QString OutputView::TextOf(int startOffset, int endOffset) const {
    if (rows_.Count() == 0 || endOffset <= startOffset) return {};
    return TextBetween(PositionAtOffset(startOffset), PositionAtOffset(endOffset));
}

// Gives the nearest place for a point outside the text too, as dragging needs: above the rows it
// is the first line, below them the last line of the last row. With nothing laid out, the caret
// stays where it is.
OutputView::Position OutputView::PositionAtPoint(const QPoint& point) const {
    const std::vector<Placed> placed = PlacedRows();
    if (placed.empty()) return caret_;
    for (const Placed& row : placed) {
        if (point.y() >= row.y + row.laid->height && &row != &placed.back()) continue;
        const QTextLayout& layout = row.laid->layout;
        const qreal y = std::max(0, point.y() - row.y);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (y < line.y() + line.height() || i == layout.lineCount() - 1)
                return {row.laid->row.key, line.xToCursor(point.x() - kMargin)};
        }
        return {row.laid->row.key, 0};
    }
    return caret_;
}

QString OutputView::LinkAt(const QPoint& point) const {
    for (const Placed& row : PlacedRows()) {
        if (point.y() < row.y || point.y() >= row.y + row.laid->height) continue;
        const QTextLayout& layout = row.laid->layout;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const qreal x = point.x() - kMargin, y = point.y() - row.y;
            // Unlike PositionAtPoint, this does not settle for the nearest place: a point in the
            // margin or right of the line's text is on no link.
            if (y < line.y() || y >= line.y() + line.height() || x < 0 || x >= line.naturalTextWidth()) continue;
            // Asks for the character under the point, not the nearest gap between two. Otherwise
            // the right half of a link's last character would count as lying past the link.
            const int column = line.xToCursor(x, QTextLine::CursorOnCharacter);
            for (const RowPiece& piece : row.laid->row.pieces)
                if (!piece.href.isEmpty() && column >= piece.start && column < piece.start + piece.length)
                    return piece.href;
        }
    }
    return {};
}

QString OutputView::LinkNear(const Position& at) const {
    // The link the caret stands in, or just before or after; the brackets
    // around "[path:line]" count as the link's.
    const int index = rows_.IndexOf(at.row);
    // If the caret's row is gone, IndexOf leads to another row, whose link must not be opened in
    // its place.
    if (index >= rows_.Count() || rows_.KeyAt(index) != at.row) return {};
    const Row row = rows_.At(index, true);
    for (const RowLink& link : LinksOf(row)) {
        int from = link.start, to = link.start + link.length;
        // In "[song.asm:5] x" the link is columns 1 to 11, and the brackets widen that to 0 to 12.
        // Both ends count, so a caret just after the closing bracket still finds it.
        if (from > 0 && row.text[from - 1] == u'[') --from;
        if (to < row.text.size() && row.text[to] == u']') ++to;
        if (at.column >= from && at.column <= to) return link.href;
    }
    return {};
}

std::vector<OutputView::LinkInSight> OutputView::LinksInSight() const {
    std::vector<LinkInSight> links;
    for (const Placed& row : PlacedRows()) {
        const Row& shown = row.laid->row;
        for (const RowLink& link : LinksOf(shown)) {
            const QRect first = CharacterRect({shown.key, link.start});
            const QRect last = CharacterRect({shown.key, link.start + link.length - 1});
            // A link that wraps has its first and last character on different drawn lines; the box
            // then spans both.
            links.push_back({shown.key, link, first.united(last)});
        }
    }
    return links;
}

OutputView::StyledRun OutputView::RunAt(const Position& at) const {
    const int index = rows_.IndexOf(at.row);
    if (index >= rows_.Count() || rows_.KeyAt(index) != at.row) return {};
    // As drawn: the links of the row as it was laid out.
    const Row& row = LayOut(index).row;
    const QList<QTextLayout::FormatRange> formats = FormatsOf(row);
    // The ranges are in order and cover the text, so the first one that ends after the column
    // holds it. A column at the end of the text takes the last run, and a row without pieces gives
    // an empty one.
    for (const QTextLayout::FormatRange& range : formats)
        if (at.column < range.start + range.length) return {range.start, range.start + range.length, range.format};
    if (formats.empty()) return {0, 0, QTextCharFormat()};
    const QTextLayout::FormatRange& last = formats.back();
    return {last.start, last.start + last.length, last.format};
}

bool OutputView::GoToError(bool forward) {
    const int count = rows_.Count();
    std::vector<int> errors;
    for (int index = 0; index < count; ++index)
        if (rows_.IsErrorLine(index)) errors.push_back(index);
    if (errors.empty()) {
        emit ErrorReached(tr("no errors"));
        return false;
    }
    // A caret whose row is gone counts as being on the row that followed it, or on the last one.
    const int here = std::min(rows_.IndexOf(caret_.row), count - 1);
    // The next error line after the caret's (or before it), else the first
    // (or the last) again.
    auto next = forward ? std::upper_bound(errors.begin(), errors.end(), here)
                        : std::lower_bound(errors.begin(), errors.end(), here);
    bool round = false;
    if (forward && next == errors.end()) {
        next = errors.begin();
        round = true;
    } else if (!forward) {
        if (next == errors.begin()) {
            // Nothing lies before the caret's row, so the step back starts from the end and lands
            // on the last error.
            next = errors.end();
            round = true;
        }
        --next;
    }
    const Row row = rows_.At(*next, true);
    const std::vector<RowLink> links = LinksOf(row);
    const int from = links.empty() ? 0 : links.front().start;
    const int to = links.empty() ? static_cast<int>(row.text.size()) : from + links.front().length;
    // The anchor is set before the caret, so that a screen reader is told of the finished
    // selection: the row's first link, or the whole row where there is none.
    anchor_ = {row.key, from};
    SetCaret({row.key, to}, true);
    ShareSelection();
    // The row's text is filled in last, as a "%1" within it would otherwise be taken for the place
    // of a later value.
    const QString where = tr("error %1 of %2: %3")
                              .arg(static_cast<int>(next - errors.begin()) + 1)
                              .arg(static_cast<int>(errors.size()))
                              .arg(row.text);
    // With a single error each further step comes round to it again, so the message leaves the
    // wrapping out.
    const bool alone = errors.size() == 1;
    emit ErrorReached(!round || alone ? where
                      : forward       ? tr("wrapped to the first error; %1").arg(where)
                                      : tr("wrapped to the last error; %1").arg(where));
    return true;
}

QPoint OutputView::CaretPoint() const {
    const QRect box = CharacterRect(caret_);
    // The lower left corner, so that a menu opens below the caret's line; with the caret out of
    // sight, the corner of the view.
    return box.isNull() ? QPoint(kMargin, kMargin) : box.bottomLeft();
}

void OutputView::RequestMenuAtCaret() {
    // Scrolled to first, because the caret has no rectangle while its row is out of sight.
    ScrollToPosition(caret_);
    emit customContextMenuRequested(CaretPoint());
}

// The opener, if one is set, gets a plain local path decoded from the link; otherwise the desktop
// opens the URL.
void OutputView::OpenLink(const QString& href) {
    const QUrl url(href);
    if (opener_)
        opener_(url.toLocalFile());
    else
        QDesktopServices::openUrl(url);
}

// Works with keys of rows that are gone: the text then starts at the beginning of the next row
// still there. `from` must not come after `to`.
QString OutputView::TextBetween(const Position& from, const Position& to) const {
    QString text;
    const int count = rows_.Count();
    const int first = rows_.IndexOf(from.row);
    for (int index = first; index < count; ++index) {
        const RowKey key = rows_.KeyAt(index);
        if (to.row < key) break;
        const Row row = rows_.At(index, false);
        const int size = static_cast<int>(row.text.size());
        const int start = key == from.row ? std::clamp(from.column, 0, size) : 0;
        // The lower bound is `start`, so that the length taken is never negative.
        const int end = key == to.row ? std::clamp(to.column, start, size) : size;
        if (index > first) text += u'\n';
        text += QStringView(row.text).mid(start, end - start);
    }
    return text;
}

QString OutputView::Text() const {
    const int count = rows_.Count();
    if (count == 0) return {};
    // The largest column is cut down to the last row's length, which saves reading that row twice.
    return TextBetween({rows_.KeyAt(0), 0}, {rows_.KeyAt(count - 1), std::numeric_limits<int>::max()});
}

QString OutputView::SelectedText() const {
    const auto [first, last] = std::minmax(anchor_, caret_);
    return first == last ? QString() : TextBetween(first, last);
}

void OutputView::SelectAll() {
    const int count = rows_.Count();
    if (count == 0) return;
    anchor_ = {rows_.KeyAt(0), 0};
    // Set directly and not through SetCaret, so the view does not scroll to the end.
    caret_ = {rows_.KeyAt(count - 1), static_cast<int>(rows_.At(count - 1, false).text.size())};
    ShareSelection();
    CaretMoved();
}

void OutputView::Copy() const {
    const QString text = SelectedText();
    // Without a selection the clipboard keeps what it has.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void OutputView::ShareSelection() const {
    // As X programs do: what is selected can be pasted with the middle button.
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Not every platform has such a selection, and an empty one must not replace what was shared
    // before.
    if (clipboard->supportsSelection() && anchor_ != caret_) clipboard->setText(SelectedText(), QClipboard::Selection);
}

void OutputView::SetPlaceholderText(const QString& text) {
    placeholder_ = text;
    viewport()->update();
}

std::unique_ptr<QMenu> OutputView::StandardMenu() {
    auto menu = std::make_unique<QMenu>();
    QAction* copy = menu->addAction(tr("&Copy"), this, &OutputView::Copy);
    copy->setShortcut(QKeySequence::Copy);
    // Whether an entry can be used is settled when the menu is made, so a fresh one is needed each
    // time. The caller owns it.
    copy->setEnabled(anchor_ != caret_);
    QAction* all = menu->addAction(tr("Select All"), this, &OutputView::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!IsEmpty());
    return menu;
}

// False means that the key moves nothing here, and keyPressEvent passes it on. Shift keeps the
// anchor; Control takes Home and End to the ends of the whole text.
bool OutputView::MoveCaret(QKeyEvent* event) {
    const int count = rows_.Count();
    if (count == 0) return false;
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool far = (event->modifiers() & Qt::ControlModifier) != 0;
    int index = std::min(rows_.IndexOf(caret_.row), count - 1);
    const Row row = rows_.At(index, false);
    const int size = static_cast<int>(row.text.size());
    // If the caret's row is gone, the move starts from column 0 of the row that stands in for it.
    int column = rows_.KeyAt(index) == caret_.row ? std::clamp(caret_.column, 0, size) : 0;
    // One row less than is in sight, so that a row of the old page stays; at least 1, so that the
    // key always has an effect.
    const int page = std::max(1, static_cast<int>(PlacedRows().size()) - 1);
    const auto rowSize = [this](int i) { return static_cast<int>(rows_.At(i, false).text.size()); };
    switch (event->key()) {
        case Qt::Key_Left:
            // The layout steps over whole characters, including those of several units. At column
            // 0 the caret goes to the end of the row before.
            if (column > 0)
                column = LayOut(index).layout.previousCursorPosition(column);
            else if (index > 0)
                column = rowSize(--index);
            break;
        case Qt::Key_Right:
            if (column < size)
                column = LayOut(index).layout.nextCursorPosition(column);
            else if (index + 1 < count)
                ++index, column = 0;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            LineStep(event->key() == Qt::Key_Up, index, column);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            index = std::clamp(event->key() == Qt::Key_PageUp ? index - page : index + page, 0, count - 1);
            column = std::min(column, rowSize(index));
            break;
        case Qt::Key_Home:
            if (far) index = 0;
            column = 0;
            break;
        case Qt::Key_End:
            if (far) index = count - 1;
            column = rowSize(index);
            break;
        default:
            return false;
    }
    SetCaret({rows_.KeyAt(index), column}, extend);
    if (extend) ShareSelection();
    return true;
}

void OutputView::LineStep(bool up, int& index, int& column) const {
    // To the line drawn above or below, a row's wrapped lines included, as
    // near the same place across as it has.
    const QTextLayout& layout = LayOut(index).layout;
    const QTextLine line = layout.lineForTextPosition(column);
    const int number = line.isValid() ? line.lineNumber() : 0;
    // The place across is measured afresh at each step and not remembered, so after a short line
    // the caret goes on from that line's end.
    const qreal x = line.isValid() ? line.cursorToX(column) : 0;
    if (up && number > 0) {
        column = layout.lineAt(number - 1).xToCursor(x);
    } else if (!up && number + 1 < layout.lineCount()) {
        column = layout.lineAt(number + 1).xToCursor(x);
    } else if (up && index > 0) {
        const QTextLayout& above = LayOut(--index).layout;
        // Going up enters the row above at its last drawn line, as that row may be wrapped; going
        // down enters the next at its first.
        column = above.lineAt(above.lineCount() - 1).xToCursor(x);
    } else if (!up && index + 1 < rows_.Count()) {
        column = LayOut(++index).layout.lineAt(0).xToCursor(x);
    }
}

void OutputView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return Copy();
    if (event->matches(QKeySequence::SelectAll)) return SelectAll();
    // Keys on the keypad carry a modifier of their own, which would make the exact comparisons
    // below fail.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shift+F10 opens the context menu, as the Menu key does.
    if (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) return RequestMenuAtCaret();
    // F8 and Shift+F8 go from error to error, as in a build pane.
    if (event->key() == Qt::Key_F8 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        GoToError(modifiers == Qt::NoModifier);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QString href = LinkNear(caret_);
        // Return opens a link near the caret; elsewhere it falls through to the base class, as
        // MoveCaret does not take it.
        if (!href.isEmpty()) return OpenLink(href);
    }
    if (!MoveCaret(event)) QAbstractScrollArea::keyPressEvent(event);
}

void OutputView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const Position at = PositionAtPoint(event->position().toPoint());
    // Set without scrolling, so that the text does not move under the pointer. With Shift the
    // anchor stays, and the selection reaches to the click.
    caret_ = at;
    if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = at;
    dragging_ = true;
    CaretMoved();
}

void OutputView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        // Dragged past an edge, the text comes towards the pointer a row a move.
        const int top = TopIndex();
        if (point.y() < 0 && top > 0)
            ScrollTo(top - 1);
        else if (point.y() >= viewport()->height() && top < verticalScrollBar()->maximum())
            ScrollTo(top + 1);
        // Read after the scrolling, so that the caret lands on the row that has just come into
        // sight.
        caret_ = PositionAtPoint(point);
        CaretMoved();
    }
    viewport()->setCursor(LinkAt(point).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

void OutputView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    dragging_ = false;
    // A link opens on release and not on press, and just when nothing is selected, so that text
    // within a link can be selected by dragging.
    if (anchor_ != caret_) return ShareSelection();
    const QString href = LinkAt(event->position().toPoint());
    if (!href.isEmpty()) OpenLink(href);
}

void OutputView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // The word under the pointer.
    const Position at = PositionAtPoint(event->position().toPoint());
    const int index = rows_.IndexOf(at.row);
    if (index >= rows_.Count()) return;
    const QString text = rows_.At(index, false).text;
    // Both ends start at the click and move outwards. Between two characters that belong to no
    // word they stay together, and nothing is selected.
    int from = std::clamp(at.column, 0, static_cast<int>(text.size())), to = from;
    while (from > 0 && IsWordCharacter(text[from - 1])) --from;
    while (to < text.size() && IsWordCharacter(text[to])) ++to;
    anchor_ = {at.row, from};
    caret_ = {at.row, to};
    // The button is still down; without this, a small move of the mouse would replace the word by
    // a selection up to the pointer.
    dragging_ = false;
    ShareSelection();
    CaretMoved();
}

void OutputView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret and the frame are drawn with the focus only, so gaining it needs a new drawing, as
    // losing it does below.
    viewport()->update();
}

void OutputView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
