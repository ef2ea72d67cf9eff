// A link of the output view for assistive technology.
#include "output_link_accessible.h"

#include <QWidget>

// The link's text is copied out here through text offsets, so text() can still answer after the
// view is gone. For a link at column 1 with 10 characters, the columns passed are 1 and 11, the
// end being exclusive.
OutputLinkAccessible::OutputLinkAccessible(OutputView* view, const OutputView::LinkInSight& link)
    : view_(view), link_(link) {
    const OutputView::Position from{link.row, link.link.start};
    text_ = view->TextOf(view->OffsetOf(from), view->OffsetOf({link.row, link.link.start + link.link.length}));
}

bool OutputLinkAccessible::isValid() const { return !view_.isNull(); }

QWindow* OutputLinkAccessible::window() const { return view_ ? view_->window()->windowHandle() : nullptr; }

QAccessibleInterface* OutputLinkAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(view_.data());
}

QString OutputLinkAccessible::text(QAccessible::Text type) const {
    return type == QAccessible::Name ? text_ : QString();
}

QRect OutputLinkAccessible::rect() const {
    if (!view_) return {};
    // Where it is now: the view may have scrolled since.
    const QRect first = view_->CharacterRect({link_.row, link_.link.start});
    // The last character, not the end: a link at column 1 with length 10 ends on column 10.
    const QRect last = view_->CharacterRect({link_.row, link_.link.start + link_.link.length - 1});
    const QRect box = first.united(last);
    // A row that is not laid out in the viewport gives null rectangles. Mapping one to the screen
    // would yield a real-looking place, and state() relies on null to report the link as off
    // screen.
    if (box.isNull()) return {};
    return QRect(view_->viewport()->mapToGlobal(box.topLeft()), box.size());
}

QAccessible::State OutputLinkAccessible::state() const {
    QAccessible::State state;
    state.linked = true;
    state.readOnly = true;
    state.invisible = view_.isNull() || !view_->isVisible();
    state.offscreen = rect().isNull();
    return state;
}

void* OutputLinkAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters: with two base classes the action part lies at another address than the
    // object, and the caller reads the void pointer as that part.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList OutputLinkAccessible::actionNames() const { return {pressAction()}; }

void OutputLinkAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && view_) view_->OpenLink(link_.link.href);
}

QStringList OutputLinkAccessible::keyBindingsForAction(const QString& actionName) const {
    return actionName == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList();
}
