// The output view for assistive technology: offsets in its whole text.
#include "output_accessible.h"

#include <QTextCharFormat>
#include <algorithm>
#include <limits>
#include <set>

#include "output_link_accessible.h"
#include "output_view.h"

namespace {

// Qt calls an installed factory with a class name from the object's meta-object, so the key has to
// match the name OutputView is declared under. That match, with the widget check, is what the
// static_cast rests on; null leaves the object to other factories.
QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (key == QLatin1String("OutputView") && object != nullptr && object->isWidgetType())
        return new OutputAccessible(static_cast<OutputView*>(object));
    return nullptr;
}

QString Rgb(const QColor& colour) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

}  // namespace

OutputAccessible::OutputAccessible(OutputView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

// links_ holds only ids, while the objects belong to Qt's cache, so each has to be deleted there
// by its id.
OutputAccessible::~OutputAccessible() {
    for (const auto& [key, id] : links_) QAccessible::deleteAccessibleInterface(id);
}

void OutputAccessible::Install() {
    // The static's initialiser runs once however often this is called, so the factory is not
    // installed twice; the comma gives the void call a value to store.
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

OutputView* OutputAccessible::View() const { return static_cast<OutputView*>(widget()); }

void* OutputAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast comes before the conversion to void*: the text interface is a second base, and its
    // address within the object differs from that of the first.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State OutputAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString OutputAccessible::text(QAccessible::Text type) const {
    // The value is the whole text, the same text that the offsets of the other methods count in.
    if (type == QAccessible::Value) return View()->Text();
    // Empty, the view says what will come, as its placeholder does.
    if (type == QAccessible::Description && View()->IsEmpty() && View()->accessibleDescription().isEmpty())
        return View()->PlaceholderText();
    return QAccessibleWidget::text(type);
}

// Brings links_ in line with what is in sight at each call: known links keep their object, new
// ones get one, the rest are deleted. A pointer from an earlier call may therefore be gone after a
// later one.
std::vector<QAccessibleInterface*> OutputAccessible::Links() const {
    std::vector<QAccessibleInterface*> links;
    std::set<std::pair<RowKey, int>> inSight;
    for (const OutputView::LinkInSight& link : View()->LinksInSight()) {
        const std::pair key{link.row, link.link.start};
        inSight.insert(key);
        auto found = links_.find(key);
        QAccessibleInterface* accessible =
            found == links_.end() ? nullptr : QAccessible::accessibleInterface(found->second);
        // Null either for a link seen for the first time or for an id the cache no longer knows;
        // in both cases a new object is registered and its id stored under the key.
        if (accessible == nullptr) {
            accessible = new OutputLinkAccessible(View(), link);
            links_[key] = QAccessible::registerAccessibleInterface(accessible);
        }
        links.push_back(accessible);
    }
    // The id is needed for the deletion, so the entry is erased after it; erase gives the next
    // iterator, which is why only the kept entries advance by hand.
    for (auto it = links_.begin(); it != links_.end();) {
        if (inSight.count(it->first) != 0) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = links_.erase(it);
    }
    return links;
}

// The children: the view's own widgets (its scroll bar), then its links.
int OutputAccessible::childCount() const { return QAccessibleWidget::childCount() + static_cast<int>(Links().size()); }

// Indexes run on from the widgets into the links: with one widget and two links, 0 is the widget,
// 2 is links[1], and 3 gives null.
QAccessibleInterface* OutputAccessible::child(int index) const {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    const std::vector<QAccessibleInterface*> links = Links();
    const auto link = static_cast<std::size_t>(index - widgets);
    return link < links.size() ? links[link] : nullptr;
}

// The inverse of child(), so it has to count in the same order: widgets first, then links; -1 for
// an object that is neither.
int OutputAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const int widget = QAccessibleWidget::indexOfChild(child);
    if (widget >= 0) return widget;
    const std::vector<QAccessibleInterface*> links = Links();
    const auto found = std::find(links.begin(), links.end(), child);
    return found == links.end() ? -1 : QAccessibleWidget::childCount() + static_cast<int>(found - links.begin());
}

// Links are tried before the widgets; the point is in screen coordinates, as are the rectangles.
QAccessibleInterface* OutputAccessible::childAt(int x, int y) const {
    for (QAccessibleInterface* link : Links())
        if (link->rect().contains(x, y)) return link;
    return QAccessibleWidget::childAt(x, y);
}

void OutputAccessible::selection(int index, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Anchor and caret at one place mean nothing is selected; both offsets then stay 0.
    if (index != 0 || View()->Anchor() == View()->Caret()) return;
    const auto [first, last] = std::minmax(View()->Anchor(), View()->Caret());
    *startOffset = View()->OffsetOf(first);
    *endOffset = View()->OffsetOf(last);
}

int OutputAccessible::selectionCount() const { return View()->Anchor() == View()->Caret() ? 0 : 1; }

// The view holds one selection, so adding one replaces what was selected.
void OutputAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void OutputAccessible::removeSelection(int index) {
    // Setting the caret where it already stands, without extending, drops the selection and leaves
    // the caret in place.
    if (index == 0) View()->SetCaret(View()->Caret());
}

void OutputAccessible::setSelection(int index, int startOffset, int endOffset) {
    if (index != 0) return;
    // The order matters: the first call puts the anchor at the start, the second extends from
    // there, so the caret ends up at endOffset even when that is the smaller offset.
    View()->SetCaret(View()->PositionAtOffset(startOffset));
    View()->SetCaret(View()->PositionAtOffset(endOffset), true);
}

int OutputAccessible::cursorPosition() const { return View()->OffsetOf(View()->Caret()); }

void OutputAccessible::setCursorPosition(int position) { View()->SetCaret(View()->PositionAtOffset(position)); }

QString OutputAccessible::text(int startOffset, int endOffset) const { return View()->TextOf(startOffset, endOffset); }

QString OutputAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                       int* endOffset) const {
    // A screen reader asks for the line at the caret at every move: read
    // from that row, not from the whole text as the general answer would.
    if (type != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
    // The row's bounds come from column 0 and the largest int, which stands for the row's end
    // whatever its length.
    const OutputView::Position at = View()->PositionAtOffset(offset);
    *startOffset = View()->OffsetOf({at.row, 0});
    *endOffset = View()->OffsetOf({at.row, std::numeric_limits<int>::max()});
    return View()->TextOf(*startOffset, *endOffset);
}

int OutputAccessible::characterCount() const { return View()->CharacterCount(); }

QRect OutputAccessible::characterRect(int offset) const {
    const QRect box = View()->CharacterRect(View()->PositionAtOffset(offset));
    // A null box stays null here; mapped, it would carry a screen position though there is no
    // character to show.
    if (box.isNull()) return {};
    return QRect(View()->viewport()->mapToGlobal(box.topLeft()), box.size());
}

// The way back from characterRect: screen point to viewport point, to a position, to an offset.
int OutputAccessible::offsetAtPoint(const QPoint& point) const {
    return View()->OffsetOf(View()->PositionAtPoint(View()->viewport()->mapFromGlobal(point)));
}

// Only the start is brought into view; the end index is ignored.
void OutputAccessible::scrollToSubstring(int startIndex, int) {
    View()->ScrollToPosition(View()->PositionAtOffset(startIndex));
}

QString OutputAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // The run's colours as drawn, its weight and its underline (a link's),
    // named as IAccessible2 names them: Qt's bridge gives them to AT-SPI
    // as fg-color, bg-color, weight, underline and style.
    const OutputView::Position at = View()->PositionAtOffset(offset);
    // The run's start and end are columns of its row, turned into offsets of the whole text below;
    // the end is kept from falling before the start.
    const OutputView::StyledRun run = View()->RunAt(at);
    *startOffset = View()->OffsetOf({at.row, run.start});
    *endOffset = std::max(*startOffset, View()->OffsetOf({at.row, run.end}));
    // Returns only after both offsets are set, so the caller gets a range even for an empty view.
    if (View()->IsEmpty()) return {};
    const QTextCharFormat& format = run.format;
    // A run without a background brush shows the view's base colour, so that is what is reported:
    // red text on a white base gives "color:rgb(255,0,0);background-color:rgb(255,255,255)".
    const QBrush background = format.background();
    QStringList attributes{
        QStringLiteral("color:") + Rgb(format.foreground().color()),
        QStringLiteral("background-color:") +
            Rgb(background.style() == Qt::NoBrush ? View()->palette().color(QPalette::Base) : background.color())};
    // Weight, underline and slant are added only where they depart from plain text; the two
    // colours are given for every run.
    if (format.fontWeight() > QFont::Normal)
        attributes.push_back(QStringLiteral("font-weight:%1").arg(format.fontWeight()));
    if (format.fontUnderline()) attributes.push_back(QStringLiteral("text-underline-type:single"));
    if (format.fontItalic()) attributes.push_back(QStringLiteral("font-style:italic"));
    return attributes.join(u';');
}
