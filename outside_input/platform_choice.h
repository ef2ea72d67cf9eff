// The window system Qt will open the window on, decided as Qt 6 decides
// it before Qt is asked: Qt ends the program with a core dump when no
// platform it tries can be opened. Plain C++, tested without Qt.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// What the decision looks at.
struct DisplaySetting {
    std::optional<std::string> display, waylandDisplay, sessionType, qpaPlatform;
};

/// Qt's order of platforms to try: QT_QPA_PLATFORM's list when it is set;
/// else Wayland when WAYLAND_DISPLAY is set or the session is a Wayland
/// one, then X when DISPLAY is set.
std::vector<std::string> PlatformOrder(const DisplaySetting& setting);

/// Why one platform cannot open a window; empty when it can.
using PlatformProblem = std::function<std::string(const std::string& platform)>;

/// The platform that opens the window: the first of Qt's order that
/// `problem` has nothing against; else the error, one line.
struct PlatformChoice {
    std::string platform;  // empty when none can be used
    std::string error;
};
PlatformChoice ChoosePlatform(const DisplaySetting& setting, const PlatformProblem& problem,
                              const std::string& noDisplay);
