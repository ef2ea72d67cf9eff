// What both X host tools share: how they end on a failure, the display and
// Xlib's buffers owned, and window properties read as numbers or as text.
#pragma once

#include <X11/Xlib.h>

#include <cstdio>
#include <exception>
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

// A property's items as Xlib hands them: of `format` bits each (32-bit ones
// as longs), at most `most` of them; of the given type, or any (AnyPropertyType).
struct Property {
    XBytes data;
    unsigned long count = 0;
};
inline std::optional<Property> ReadProperty(Display* d, Window w, Atom prop, Atom type, int format, long most) {
    Atom actual = None;
    int got = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const int rc = XGetWindowProperty(d, w, prop, 0, most, False, type, &actual, &got, &count, &after, &raw);
    Property property{XBytes(raw), count};
    if (rc != Success || actual == None || (type != AnyPropertyType && actual != type) || got != format)
        return std::nullopt;
    return property;
}

// All 32-bit items of a property of the given type.
inline std::vector<unsigned long> ReadLongs(Display* d, Window w, Atom prop, Atom type) {
    const std::optional<Property> read = ReadProperty(d, w, prop, type, 32, 1024);
    if (!read) return {};
    const auto* items = reinterpret_cast<const unsigned long*>(read->data.get());
    return std::vector<unsigned long>(items, items + read->count);
}

// The first of them, if there is one.
inline std::optional<unsigned long> ReadLong(Display* d, Window w, Atom prop, Atom type) {
    const std::optional<Property> read = ReadProperty(d, w, prop, type, 32, 1);
    if (!read || read->count < 1) return std::nullopt;
    return reinterpret_cast<const unsigned long*>(read->data.get())[0];
}

// A property of 8-bit items (a name, in whatever encoding it has).
inline std::optional<std::string> ReadText(Display* d, Window w, Atom prop) {
    const std::optional<Property> read = ReadProperty(d, w, prop, AnyPropertyType, 8, 4096);
    if (!read) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(read->data.get()), read->count);
}

// The display DISPLAY names, or none.
inline DisplayPtr OpenDisplay() { return DisplayPtr(XOpenDisplay(nullptr)); }

// Ends a tool early with its exit status and a one-line reason.
struct ToolFailure {
    int code;
    std::string reason;
};

// Runs a tool's `run`; a failure is said on standard error as "TOOL: reason".
inline int ToolMain(const char* tool, int (*run)(int, char**), int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const ToolFailure& failure) {
        std::fprintf(stderr, "%s: %s\n", tool, failure.reason.c_str());
        return failure.code;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", tool, error.what());
        return 1;
    }
}
