// x_windows: lists the top-level X windows and logs which of them get mapped, as a screen shows them (Linux, Xlib).
//
// Usage: x_windows list
//        x_windows watch [--wm-state] [--timeout-ms N]
//        x_windows close 0xID
//        x_windows cursor
// list prints one line per child of the root that carries _NET_WM_PID:
//   window=0xID pid=N mapped=0|1 transient_for=0xID skip_taskbar=0|1 type=TYPE geometry=WxH+X+Y class=RES_CLASS
//   name=TITLE (TYPE: the first _NET_WM_WINDOW_TYPE, lower case and without its prefix: normal, dialog…)
// watch prints "ready" once it listens, then one line per map of a child of the root:
//   map window=0xID pid=N class=RES_CLASS name=TITLE
// and "mark TEXT" whenever the root's ZELQ_GUI_MARK property is set to TEXT. Events come in the server's order,
// so once a mark set after some action is logged, every map that action caused is logged before it.
// A window's properties are read when it is created, so a window that is mapped and destroyed at once is
// still named. watch ends after N ms (default 10 minutes) or on SIGTERM; lines are flushed one by one.
// With --wm-state it also keeps the ICCCM WM_STATE of mapped windows as a window manager would (Normal when
// mapped, Withdrawn when unmapped): without one, Wine waits 2 s for that state on every unmap of a window.
// close asks the window to close as a window manager's close button does: a WM_DELETE_WINDOW message.
// cursor prints the name of the pointer's cursor now (XFixes), as "cursor=NAME": a drag source shows in it
// whether a target has accepted the drag (GTK: "dnd-copy", "dnd-move", "dnd-none" where none does).
// Exit: 0 done, 1 usage or error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "x_tool.h"

namespace {

using Failure = ToolFailure;

// Windows may vanish at any moment; Xlib's default handler would end the program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

struct Atoms {
    Atom netWmPid, netWmName, utf8String, netWmState, skipTaskbar, mark, wmState, windowType;
    explicit Atoms(Display* d) {
        auto a = [d](const char* name) { return XInternAtom(d, name, False); };
        netWmPid = a("_NET_WM_PID"), netWmName = a("_NET_WM_NAME"), utf8String = a("UTF8_STRING");
        netWmState = a("_NET_WM_STATE"), skipTaskbar = a("_NET_WM_STATE_SKIP_TASKBAR"), mark = a("ZELQ_GUI_MARK");
        wmState = a("WM_STATE"), windowType = a("_NET_WM_WINDOW_TYPE");
    }
};

// What a test needs to know of one top-level window.
struct Info {
    bool known = false;  // it carries _NET_WM_PID
    unsigned long pid = 0;
    std::string name, resClass;
};

Info ReadInfo(Display* d, const Atoms& atoms, Window w) {
    Info info;
    const auto pid = ReadLongs(d, w, atoms.netWmPid, XA_CARDINAL);
    if (!pid.empty()) info.known = true, info.pid = pid[0];
    auto title = ReadText(d, w, atoms.netWmName);
    if (!title) title = ReadText(d, w, XA_WM_NAME);
    info.name = title.value_or("");
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint)) {
        info.resClass = hint.res_class ? hint.res_class : "";
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    return info;
}

std::string Hex(unsigned long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%lx", v);
    return buf;
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The window's first _NET_WM_WINDOW_TYPE, as "normal", "dialog"…; "none" without one.
std::string WindowType(Display* d, const Atoms& atoms, Window w) {
    const std::vector<unsigned long> types = ReadLongs(d, w, atoms.windowType, XA_ATOM);
    if (types.empty()) return "none";
    char* raw = XGetAtomName(d, static_cast<Atom>(types.front()));
    if (raw == nullptr) return "none";
    std::string name(raw);
    XFree(raw);
    const std::string prefix = "_NET_WM_WINDOW_TYPE_";
    if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::vector<Window> RootChildren(Display* d) {
    Window root = None, parent = None, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return {};
    const XBytes owner(reinterpret_cast<unsigned char*>(kids));
    return std::vector<Window>(kids, kids + n);
}

int List(Display* d, const Atoms& atoms) {
    for (Window w : RootChildren(d)) {
        const Info info = ReadInfo(d, atoms, w);
        XWindowAttributes attrs;
        if (!info.known || !XGetWindowAttributes(d, w, &attrs)) continue;
        Window transientFor = None;
        XGetTransientForHint(d, w, &transientFor);
        bool skip = false;
        for (unsigned long state : ReadLongs(d, w, atoms.netWmState, XA_ATOM)) skip |= state == atoms.skipTaskbar;
        Say("window=" + Hex(w) + " pid=" + std::to_string(info.pid) +
            " mapped=" + (attrs.map_state == IsViewable ? "1" : "0") + " transient_for=" + Hex(transientFor) +
            " skip_taskbar=" + (skip ? "1" : "0") + " type=" + WindowType(d, atoms, w) +
            " geometry=" + std::to_string(attrs.width) + "x" + std::to_string(attrs.height) + "+" +
            std::to_string(attrs.x) + "+" + std::to_string(attrs.y) + " class=" + info.resClass + " name=" + info.name);
    }
    return 0;
}

// The state a window manager gives a client window: ICCCM 4.1.3.1.
void SetWmState(Display* d, const Atoms& atoms, Window w, long state) {
    const long value[2] = {state, static_cast<long>(None)};
    XChangeProperty(d, w, atoms.wmState, atoms.wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 2);
    XFlush(d);
}

int Watch(Display* d, const Atoms& atoms, int timeoutMs, bool wmState) {
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask | PropertyChangeMask);
    std::map<Window, Info> windows;
    // Watch a window's own property changes first, then read: no change falls between the two.
    auto learn = [&](Window w) {
        XSelectInput(d, w, PropertyChangeMask);
        windows[w] = ReadInfo(d, atoms, w);
    };
    for (Window w : RootChildren(d)) learn(w);
    XSync(d, False);
    Say("ready");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == CreateNotify && ev.xcreatewindow.parent == root) {
                learn(ev.xcreatewindow.window);
            } else if (ev.type == PropertyNotify && ev.xproperty.window == root && ev.xproperty.atom == atoms.mark) {
                Say("mark " + ReadText(d, root, atoms.mark).value_or(""));
            } else if (ev.type == PropertyNotify && windows.count(ev.xproperty.window) &&
                       ev.xproperty.state == PropertyNewValue) {
                const Info fresh = ReadInfo(d, atoms, ev.xproperty.window);
                if (fresh.known) windows[ev.xproperty.window] = fresh;  // a window being destroyed reads as empty
            } else if (ev.type == MapNotify && ev.xmap.event == root) {
                if (wmState && !ev.xmap.override_redirect) SetWmState(d, atoms, ev.xmap.window, NormalState);
                const Info& info = windows[ev.xmap.window];
                Say("map window=" + Hex(ev.xmap.window) + " pid=" + std::to_string(info.pid) +
                    " class=" + info.resClass + " name=" + info.name);
            } else if (ev.type == UnmapNotify && ev.xunmap.event == root && wmState) {
                XWindowAttributes attrs;
                if (XGetWindowAttributes(d, ev.xunmap.window, &attrs) && !attrs.override_redirect)
                    SetWmState(d, atoms, ev.xunmap.window, WithdrawnState);
            } else if (ev.type == DestroyNotify && ev.xdestroywindow.event == root) {
                windows.erase(ev.xdestroywindow.window);
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return 0;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

int Close(Display* d, const std::string& id) {
    char* end = nullptr;
    const Window w = std::strtoul(id.c_str(), &end, 0);
    if (*end != '\0' || w == 0) throw Failure{1, "bad window " + id};
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(d, w, False, NoEventMask, &ev)) throw Failure{1, "cannot send WM_DELETE_WINDOW to " + id};
    XSync(d, False);
    return 0;
}

int Cursor(Display* d) {
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (image == nullptr) throw Failure{1, "no cursor image (no XFixes?)"};
    std::printf("cursor=%s\n", image->name != nullptr ? image->name : "");
    XFree(image);
    return 0;
}

int Run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "cursor") {
        const DisplayPtr d = OpenDisplay();
        if (!d) throw Failure{1, "cannot open X display (is DISPLAY set?)"};
        return Cursor(d.get());
    }
    if (args.size() == 2 && args[0] == "close") {
        const DisplayPtr d = OpenDisplay();
        if (!d) throw Failure{1, "cannot open X display (is DISPLAY set?)"};
        return Close(d.get(), args[1]);
    }
    const Failure usage{
        1,
        "usage: x_windows list | x_windows watch [--wm-state] [--timeout-ms N] | x_windows close 0xID | "
        "x_windows cursor"};
    if (args.empty() || (args[0] != "list" && args[0] != "watch") || (args[0] == "list" && args.size() != 1))
        throw usage;
    const bool list = args[0] == "list";
    bool wmState = false;
    int timeoutMs = 600000;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--wm-state") {
            wmState = true;
        } else if (args[i] == "--timeout-ms" && i + 1 < args.size()) {
            char* end = nullptr;
            timeoutMs = static_cast<int>(std::strtol(args[++i].c_str(), &end, 10));
            if (*end != '\0' || timeoutMs <= 0) throw Failure{1, "bad --timeout-ms " + args[i]};
        } else {
            throw usage;
        }
    }
    const DisplayPtr d = OpenDisplay();
    if (!d) throw Failure{1, "cannot open X display (is DISPLAY set?)"};
    XSetErrorHandler(IgnoreXError);
    const Atoms atoms(d.get());
    return list ? List(d.get(), atoms) : Watch(d.get(), atoms, timeoutMs, wmState);
}

}  // namespace

int main(int argc, char** argv) { return ToolMain("x_windows", Run, argc, argv); }
