// The notice has the notification role: AT-SPI readers (Orca) speak a
// notification when it shows, where they speak a changed description or
// inserted text only of what has the focus.
#include "spoken_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Hidden, as it is never drawn: a reader takes its text when it shows.
QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (key == QLatin1String("SpokenNotice") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

}  // namespace

SpokenNotice::SpokenNotice(QWidget* window) : QWidget(window) {
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void SpokenNotice::Say(const QString& text) {
    if (text.isEmpty()) return;
    setAccessibleName(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
