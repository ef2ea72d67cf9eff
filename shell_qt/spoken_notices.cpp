// A notice has the notification role: AT-SPI readers (Orca) speak a
// notification when it shows, where they speak a changed description or
// inserted text only of what has the focus.
#include "spoken_notices.h"

#include <QAccessible>

#include "accessible_roles.h"

SpokenNotice::SpokenNotice(QWidget* window, const QString& text) : QWidget(window) {
    GiveAccessibleRole("SpokenNotice", QAccessible::Notification);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(text);
    hide();  // never drawn: a reader takes its text when it shows
}

void SpokenNotices::Say(const QString& text) {
    if (text.isEmpty()) return;
    auto* notice = new SpokenNotice(window_, text);
    shown_.push_back(notice);
    if (shown_.size() > kKept) {
        delete shown_.front();
        shown_.pop_front();
    }
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
