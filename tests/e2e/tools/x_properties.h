// What both X host tools need of Xlib: the display and Xlib's buffers owned,
// and window properties read as numbers or as text.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XFreeDeleter {
    void operator()(void* p) const {
        if (p) XFree(p);
    }
};
using XBytes = std::unique_ptr<unsigned char, XFreeDeleter>;

// All 32-bit items of a property of the given type (Xlib hands them as longs).
inline std::vector<unsigned long> ReadLongs(Display* d, Window w, Atom prop, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const int rc = XGetWindowProperty(d, w, prop, 0, 1024, False, type, &actual, &format, &count, &after, &raw);
    const XBytes data(raw);
    if (rc != Success || actual != type || format != 32) return {};
    const auto* items = reinterpret_cast<unsigned long*>(data.get());
    return std::vector<unsigned long>(items, items + count);
}

// The first of them, if there is one.
inline std::optional<unsigned long> ReadLong(Display* d, Window w, Atom prop, Atom type) {
    const std::vector<unsigned long> items = ReadLongs(d, w, prop, type);
    if (items.empty()) return std::nullopt;
    return items.front();
}

// A property of 8-bit items (a name, in whatever encoding it has).
inline std::optional<std::string> ReadText(Display* d, Window w, Atom prop) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const int rc =
        XGetWindowProperty(d, w, prop, 0, 4096, False, AnyPropertyType, &actual, &format, &count, &after, &raw);
    const XBytes data(raw);
    if (rc != Success || actual == None || format != 8) return std::nullopt;
    return std::string(reinterpret_cast<char*>(data.get()), count);
}

// The display DISPLAY names, or none.
inline DisplayPtr OpenDisplay() { return DisplayPtr(XOpenDisplay(nullptr)); }
