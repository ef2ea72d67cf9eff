// The output view for assistive technology: offsets in its whole text.
#include "output_accessible.h"

#include <limits>

#include "output_view.h"

namespace {

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (key == QLatin1String("OutputView") && object != nullptr && object->isWidgetType())
        return new OutputAccessible(static_cast<OutputView*>(object));
    return nullptr;
}

}  // namespace

OutputAccessible::OutputAccessible(OutputView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

void OutputAccessible::Install() {
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

OutputView* OutputAccessible::View() const { return static_cast<OutputView*>(widget()); }

void* OutputAccessible::interface_cast(QAccessible::InterfaceType type) {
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
    if (type == QAccessible::Value) return View()->Text();
    return QAccessibleWidget::text(type);
}

void OutputAccessible::selection(int index, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (index != 0 || View()->Anchor() == View()->Caret()) return;
    const auto [first, last] = std::minmax(View()->Anchor(), View()->Caret());
    *startOffset = View()->OffsetOf(first);
    *endOffset = View()->OffsetOf(last);
}

int OutputAccessible::selectionCount() const { return View()->Anchor() == View()->Caret() ? 0 : 1; }

void OutputAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void OutputAccessible::removeSelection(int index) {
    if (index == 0) View()->SetCaret(View()->Caret());
}

void OutputAccessible::setSelection(int index, int startOffset, int endOffset) {
    if (index != 0) return;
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
    const OutputView::Position at = View()->PositionAtOffset(offset);
    *startOffset = View()->OffsetOf({at.row, 0});
    *endOffset = View()->OffsetOf({at.row, std::numeric_limits<int>::max()});
    return View()->TextOf(*startOffset, *endOffset);
}

int OutputAccessible::characterCount() const { return View()->CharacterCount(); }

QRect OutputAccessible::characterRect(int offset) const {
    const QRect box = View()->CharacterRect(View()->PositionAtOffset(offset));
    if (box.isNull()) return {};
    return QRect(View()->viewport()->mapToGlobal(box.topLeft()), box.size());
}

int OutputAccessible::offsetAtPoint(const QPoint& point) const {
    return View()->OffsetOf(View()->PositionAtPoint(View()->viewport()->mapFromGlobal(point)));
}

void OutputAccessible::scrollToSubstring(int startIndex, int) {
    View()->ScrollToPosition(View()->PositionAtOffset(startIndex));
}

QString OutputAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // No attributes of its own: the colours are the palette's choice.
    *startOffset = 0;
    *endOffset = characterCount();
    (void)offset;
    return {};
}
