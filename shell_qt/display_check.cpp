// Whether the window can open, asked before Qt would abort on a display.
#include "display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <cstdlib>
#include <cstring>

#include "platform_choice.h"
#include "quoted_name.h"
#include "unique_fd_posix.h"

namespace {

// The texts are looked up under the context "Display"; one without a translation stays in English.
class Display {
public:
    static std::string Unset() {
        return QCoreApplication::translate("Display",
                                           "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)")
            .toStdString();
    }
    static std::string XUnset() {
        return QCoreApplication::translate("Display", "cannot open the window on X: DISPLAY is not set").toStdString();
    }
    static std::string Unreachable(const std::string& name) {
        return QCoreApplication::translate("Display", "cannot open display %1")
            .arg(QString::fromStdString(QuotedName(name)))
            .toStdString();
    }
    static std::string WaylandUnreachable(const std::string& name) {
        return QCoreApplication::translate("Display", "cannot open Wayland display %1")
            .arg(QString::fromStdString(QuotedName(name)))
            .toStdString();
    }
    static std::string NoPlugin(const std::string& platform) {
        return QCoreApplication::translate("Display", "cannot open the window: Qt's %1 plugin is not installed")
            .arg(QString::fromStdString(platform))
            .toStdString();
    }
};

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty DISPLAY is reported as not set
    // instead of being tried.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// The platform plugins installed, as Qt finds them: by the keys in their
// metadata, read without loading them, once.
const QStringList& InstalledPlatforms() {
    static const QStringList keys = [] {
        QStringList found;
        const std::optional<std::string> path = Variable("QT_QPA_PLATFORM_PLUGIN_PATH");
        const QDir folder(path ? QString::fromStdString(*path)
                               : QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
        // A folder that does not exist lists no files, and then every platform counts as not
        // installed.
        for (const QString& file : folder.entryList(QDir::Files)) {
            // A file that is no Qt plugin has empty metadata and adds no key.
            const QJsonObject metaData = QPluginLoader(folder.filePath(file)).metaData();
            for (const QJsonValue key :
                 metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
                found.push_back(key.toString());
        }
        return found;
    }();
    return keys;
}

bool PluginInstalled(const std::string& platform) {
    return InstalledPlatforms().contains(QString::fromStdString(platform), Qt::CaseInsensitive);
}

bool XReachable() {
    // The null name makes xcb read DISPLAY itself. The result is never null, even on failure, so
    // the error is asked of the connection, which has to be disconnected either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

// The compositor's socket: WAYLAND_DISPLAY, a name in XDG_RUNTIME_DIR or a
// path of its own (default "wayland-0").
bool WaylandReachable(const std::string& name) {
    std::string path = name;
    // With XDG_RUNTIME_DIR as /run/user/1000, "wayland-0" becomes /run/user/1000/wayland-0; a name
    // that begins with a slash is used as it stands.
    if (path.empty() || path[0] != '/') {
        const std::optional<std::string> runtime = Variable("XDG_RUNTIME_DIR");
        if (!runtime) return false;
        path = *runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The ending NUL has to fit too: with the 108 bytes Linux has here, a path of 107 characters
    // passes and one of 108 is refused, which keeps the copy below in bounds.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const UniqueFd socketFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Connecting asks more than whether the file exists: a socket left behind by a compositor that
    // has ended refuses.
    return socketFd.Valid() &&
           connect(socketFd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

std::string ProblemOf(const std::string& platform) {
    // Asked first, since a display that answers is of no use without the plugin for it. An empty
    // result means no problem.
    if (!PluginInstalled(platform)) return Display::NoPlugin(platform);
    // Qt's own plugins for no screen, a VNC client or a framebuffer answer
    // for themselves; one that cannot start ends in Qt's fatal error.
    if (platform != "xcb" && platform != "wayland" && platform.rfind("wayland-", 0) != 0) return std::string();
    if (platform == "xcb") {
        const std::optional<std::string> display = Variable("DISPLAY");
        if (!display) return Display::XUnset();
        return XReachable() ? std::string() : Display::Unreachable(*display);
    }
    // Reached for "wayland" and for names such as "wayland-egl". Unlike DISPLAY, an unset variable
    // is no error here, as there is a default name to try.
    const std::string name = Variable("WAYLAND_DISPLAY").value_or("wayland-0");
    return WaylandReachable(name) ? std::string() : Display::WaylandUnreachable(name);
}

}  // namespace

std::string DisplayProblem() {
    const DisplaySetting setting{Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("XDG_SESSION_TYPE"),
                                 Variable("QT_QPA_PLATFORM")};
    const PlatformChoice choice = ChoosePlatform(setting, ProblemOf, Display::Unset());
    // Qt reads this variable when the application object is made, so the check has to run before
    // that. A platform the user named is left alone; an empty value was read as unset, and the
    // last argument, 1, lets the choice replace it.
    if (!choice.platform.empty() && !setting.qpaPlatform) setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    return choice.error;
}
