#include "display_check.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string_view>

#include "quoted_name.h"

namespace {

class Display {
    Q_DECLARE_TR_FUNCTIONS(Display)

public:
    static std::string Unset() {
        return tr("no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)").toStdString();
    }
    static std::string Unreachable(const std::string& name) {
        return tr("cannot open display %1").arg(QString::fromStdString(QuotedName(name))).toStdString();
    }
};

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::string DisplayProblem() {
    const char* platform = Variable("QT_QPA_PLATFORM");
    // Another platform chosen by name answers for itself.
    if (platform != nullptr && std::string_view(platform).rfind("xcb", 0) != 0) return std::string();
    const char* display = Variable("DISPLAY");
    if (display == nullptr) return Variable("WAYLAND_DISPLAY") != nullptr ? std::string() : Display::Unset();
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached ? std::string() : Display::Unreachable(display);
}
