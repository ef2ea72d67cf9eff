// The window system the Linux program opens its window on, as Qt 6 orders
// its platforms, among those that can be opened.
#include "platform_choice.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks which platform ChoosePlatform picks, or which error it gives, without opening a display.
// A row's set of usable platforms becomes a callback that ChoosePlatform asks about a platform by
// name. In each row exactly one of platform and error is non-empty.
struct ChoiceCase {
    const char* name;
    DisplaySetting setting;
    std::set<std::string> usable;  // the platforms installed and reachable
    std::string platform;          // chosen; empty: the error
    std::string error;
};

TEST(PlatformChoiceTest, QtsOrderAmongWhatCanBeOpened) {
    const std::string none = "none";
    const ChoiceCase cases[] = {
        {"nothing set", {}, {"xcb", "wayland"}, "", none},
        {"X", {":0", {}, {}, {}}, {"xcb"}, "xcb", ""},
        {"X unreachable", {":97", {}, {}, {}}, {}, "", "no xcb"},
        {"Wayland before X", {":0", "wayland-0", {}, {}}, {"xcb", "wayland"}, "wayland", ""},
        {"Wayland without its plugin: X", {":0", "wayland-0", {}, {}}, {"xcb"}, "xcb", ""},
        {"Wayland without its plugin, no X", {{}, "wayland-0", {}, {}}, {}, "", "no wayland"},
        {"X unreachable, Wayland works", {":97", "wayland-0", {}, {}}, {"wayland"}, "wayland", ""},
        {"neither", {":97", "wayland-0", {}, {}}, {}, "", "no wayland; no xcb"},
        {"a Wayland session without WAYLAND_DISPLAY", {{}, {}, "wayland", {}}, {"wayland"}, "wayland", ""},
        {"an X session", {":0", {}, "x11", {}}, {"xcb", "wayland"}, "xcb", ""},
        {"QT_QPA_PLATFORM names it", {":0", "wayland-0", {}, "xcb"}, {"xcb", "wayland"}, "xcb", ""},
        {"QT_QPA_PLATFORM's list in its order", {{}, {}, {}, "wayland;xcb:arg"}, {"xcb"}, "xcb", ""},
        {"QT_QPA_PLATFORM another platform", {{}, {}, {}, "offscreen"}, {"offscreen"}, "offscreen", ""},
    };
    for (const ChoiceCase& row : cases) {
        // An empty string means the platform can be opened, other text is the reason it can't.
        // Reasons are joined in the order tried, as in "no wayland; no xcb". The lookup wants the
        // bare name, so "xcb:arg" must lose its argument before it is asked about.
        const auto problem = [&](const std::string& platform) {
            return row.usable.count(platform) > 0 ? std::string() : "no " + platform;
        };
        // The last argument is the error expected when the setting names no platform, even with
        // xcb and wayland both usable.
        const PlatformChoice choice = ChoosePlatform(row.setting, problem, none);
        EXPECT_EQ(choice.platform, row.platform) << row.name;
        EXPECT_EQ(choice.error, row.error) << row.name;
    }
}

}  // namespace
