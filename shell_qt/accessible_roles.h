// The roles our own widgets have for assistive technology, where Qt's
// object for a plain widget would call them a filler: the window a frame,
// a notice a notification.
#pragma once

#include <QAccessible>

/// Every widget of class `className` (its own, not a base's) is given
/// `role`, by Qt's accessible object for widgets.
void GiveAccessibleRole(const char* className, QAccessible::Role role);
