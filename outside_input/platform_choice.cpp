// Qt's choice of platform plugin, made as Qt makes it.
#include "platform_choice.h"

std::vector<std::string> PlatformOrder(const DisplaySetting& setting) {
    std::vector<std::string> order;
    // A list that is set but empty, or only semicolons, gives an empty order; the display
    // variables are then not looked at.
    if (setting.qpaPlatform) {
        // "a;b" with "name:arguments" parts: the names, in their order.
        std::string rest = *setting.qpaPlatform;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            const std::string entry = rest.substr(0, end);
            // Without a ':' find gives npos, which keeps the whole entry: "wayland;;xcb:x=1" gives
            // wayland, then xcb.
            if (!entry.empty()) order.push_back(entry.substr(0, entry.find(':')));
            rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        }
        return order;
    }
    // An unset sessionType compares unequal; a waylandDisplay that is set but empty still counts.
    if (setting.waylandDisplay || setting.sessionType == std::optional<std::string>("wayland"))
        order.push_back("wayland");
    if (setting.display) order.push_back("xcb");
    return order;
}

PlatformChoice ChoosePlatform(const DisplaySetting& setting, const PlatformProblem& problem,
                              const std::string& noDisplay) {
    const std::vector<std::string> order = PlatformOrder(setting);
    if (order.empty()) return {std::string(), noDisplay};
    std::string errors;
    for (const std::string& platform : order) {
        const std::string why = problem(platform);
        // The first usable platform wins, and the reasons gathered from earlier ones are dropped.
        if (why.empty()) return {platform, std::string()};
        errors += (errors.empty() ? "" : "; ") + why;
    }
    return {std::string(), errors};
}
