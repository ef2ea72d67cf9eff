// One accessible factory for the classes given a role.
#include "accessible_roles.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <map>

namespace {

std::map<QString, QAccessible::Role>& Roles() {
    static std::map<QString, QAccessible::Role> roles;
    return roles;
}

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    const auto found = Roles().find(key);
    // Null tells Qt that this factory has no object for the class, so Qt goes on looking
    // elsewhere.
    if (found == Roles().end() || object == nullptr || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), found->second);
}

}  // namespace

void GiveAccessibleRole(const char* className, QAccessible::Role role) {
    // The initializer of a static runs once: the first call installs the factory, later ones only
    // change the table.
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
    Roles()[QString::fromLatin1(className)] = role;
}
