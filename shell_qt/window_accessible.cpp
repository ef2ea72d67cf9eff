// The window's accessible object: Qt's own for widgets, with the role of a
// window (a frame to AT-SPI).
#include "window_accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (key == QLatin1String("MainWindow") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

void WindowAccessible::Install() {
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}
