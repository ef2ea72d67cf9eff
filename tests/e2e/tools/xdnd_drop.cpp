// xdnd_drop: drops files onto an X11 window by the XDND protocol, version 5 (Linux, Xlib).
//
// Usage: xdnd_drop (--window XID | --pid PID [--name CAPTION]) [--x X --y Y]
//                  [--timeout-ms N] [--raw] FILE...
// With --raw the operands are URIs, sent in the text/uri-list byte for byte
// (a file manager's malformed list); otherwise file names, each made a file:// URI.
// Exit: 0 accepted and finished, 2 refused by the target, 3 timed out, 1 other errors.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "x_tool.h"

namespace {

constexpr long kOurVersion = 5;
enum ExitCode { kOk = 0, kError = 1, kRefused = 2, kTimeout = 3 };

using Clock = std::chrono::steady_clock;

using Failure = ToolFailure;

struct Options {
    Window window = None;
    long pid = -1;
    std::optional<std::string> name;
    std::optional<int> x, y;
    int timeoutMs = 10000;
    bool raw = false;
    std::vector<std::string> files;
};

// A target that vanishes mid-drop raises BadWindow; Xlib's default handler would
// exit the process, so errors are only remembered and checked after XSync.
int lastXError = 0;
int RememberXError(Display*, XErrorEvent* e) {
    lastXError = e->error_code;
    return 0;
}

[[noreturn]] void Usage(const std::string& why) {
    throw Failure{kError, why +
                              " (usage: xdnd_drop (--window XID | --pid PID [--name CAPTION])"
                              " [--x X --y Y] [--timeout-ms N] [--raw] FILE...)"};
}

long ParseNumber(const std::string& flag, const char* text, int base) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, base);
    if (errno != 0 || end == text || *end != '\0') Usage("bad number for " + flag + ": " + text);
    return value;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    int i = 1;
    auto valueOf = [&](const std::string& flag) -> const char* {
        if (i + 1 >= argc) Usage(flag + " needs a value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.rfind("--", 0) != 0) break;
        if (arg == "--window")
            o.window = ParseNumber(arg, valueOf(arg), 0);
        else if (arg == "--pid")
            o.pid = ParseNumber(arg, valueOf(arg), 10);
        else if (arg == "--name")
            o.name = valueOf(arg);
        else if (arg == "--x")
            o.x = static_cast<int>(ParseNumber(arg, valueOf(arg), 10));
        else if (arg == "--y")
            o.y = static_cast<int>(ParseNumber(arg, valueOf(arg), 10));
        else if (arg == "--timeout-ms")
            o.timeoutMs = static_cast<int>(ParseNumber(arg, valueOf(arg), 10));
        else if (arg == "--raw")
            o.raw = true;
        else
            Usage("unknown option " + arg);
    }
    o.files.assign(argv + i, argv + argc);
    if ((o.window == None) == (o.pid < 0)) Usage("give exactly one of --window and --pid");
    if (o.name && o.pid < 0) Usage("--name only goes with --pid");
    if (o.x.has_value() != o.y.has_value()) Usage("give both --x and --y, or neither");
    if (o.timeoutMs <= 0) Usage("--timeout-ms must be positive");
    if (o.files.empty()) Usage("no files to drop");
    return o;
}

// file:// URI of an absolute path; every byte but unreserved characters and '/' is escaped.
std::string FileUri(const std::string& path) {
    const std::string abs = std::filesystem::absolute(path).lexically_normal().string();
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : abs) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

std::string UriList(const std::vector<std::string>& files, bool raw) {
    std::string list;
    for (const auto& f : files) list += (raw ? f : FileUri(f)) + "\r\n";
    return list;
}

struct Atoms {
    Atom aware, proxy, enter, position, status, leave, drop, finished, selection, typeList, actionCopy, uriList,
        targets, netWmPid, netWmName, utf8String, wmState;
    explicit Atoms(Display* d) {
        auto a = [d](const char* name) { return XInternAtom(d, name, False); };
        aware = a("XdndAware"), proxy = a("XdndProxy"), enter = a("XdndEnter");
        position = a("XdndPosition"), status = a("XdndStatus"), leave = a("XdndLeave");
        drop = a("XdndDrop"), finished = a("XdndFinished"), selection = a("XdndSelection");
        typeList = a("XdndTypeList"), actionCopy = a("XdndActionCopy");
        uriList = a("text/uri-list"), targets = a("TARGETS"), netWmPid = a("_NET_WM_PID");
        netWmName = a("_NET_WM_NAME"), utf8String = a("UTF8_STRING"), wmState = a("WM_STATE");
    }
};

std::vector<Window> ChildrenOf(Display* d, Window w) {
    Window root = None, parent = None, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return {};
    const XBytes owner(reinterpret_cast<unsigned char*>(kids));
    return std::vector<Window>(kids, kids + n);
}

// Every window under root, parents before children (a WM puts clients inside frames).
void CollectTree(Display* d, Window w, std::vector<Window>& out) {
    for (Window child : ChildrenOf(d, w)) {
        out.push_back(child);
        CollectTree(d, child, out);
    }
}

bool Viewable(Display* d, Window w) {
    XWindowAttributes attrs;
    return XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable;
}

bool HasName(Display* d, const Atoms& atoms, Window w, const std::string& name) {
    auto title = ReadText(d, w, atoms.netWmName);
    if (!title) title = ReadText(d, w, XA_WM_NAME);
    return title && *title == name;
}

// Wine's top-level X windows carry the Linux pid of the wine process in _NET_WM_PID.
std::vector<Window> WindowsOfPid(Display* d, const Atoms& atoms, const Options& o) {
    std::vector<Window> all, found;
    CollectTree(d, DefaultRootWindow(d), all);
    for (Window w : all) {
        const auto pid = ReadLong(d, w, atoms.netWmPid, XA_CARDINAL);
        if (!pid || static_cast<long>(*pid) != o.pid || !Viewable(d, w)) continue;
        if (o.name && !HasName(d, atoms, w, *o.name)) continue;
        found.push_back(w);
    }
    return found;
}

// The window may not be mapped yet when the test asks, so look again until the deadline.
Window FindByPid(Display* d, const Atoms& atoms, const Options& o, Clock::time_point deadline) {
    for (;;) {
        const auto found = WindowsOfPid(d, atoms, o);
        if (found.size() == 1) return found.front();
        if (found.size() > 1)
            throw Failure{kError, std::to_string(found.size()) + " viewable windows of pid " + std::to_string(o.pid) +
                                      " match; pass --name"};
        if (Clock::now() >= deadline)
            throw Failure{kTimeout, "no viewable window of pid " + std::to_string(o.pid) +
                                        (o.name ? " named \"" + *o.name + "\"" : "")};
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The XdndAware window named by w: w itself or, when w is a WM frame, the client inside it
// (the window carrying WM_STATE), as a source finds it under the pointer.
std::optional<Window> FindAware(Display* d, const Atoms& atoms, Window w) {
    if (ReadLong(d, w, atoms.aware, XA_ATOM)) return w;
    std::vector<Window> below;
    CollectTree(d, w, below);
    for (Window child : below) {
        if (!ReadLong(d, child, atoms.wmState, atoms.wmState)) continue;
        if (ReadLong(d, child, atoms.aware, XA_ATOM)) return child;
        return std::nullopt;
    }
    return std::nullopt;
}

struct Target {
    Window window;   // the XdndAware window, named in every message
    Window deliver;  // where messages go: the window itself or its XdndProxy
    long version;
};

Target ResolveTarget(Display* d, const Atoms& atoms, Window named) {
    XWindowAttributes attrs;
    if (named == DefaultRootWindow(d)) throw Failure{kError, "the root window is no drop target"};
    if (!XGetWindowAttributes(d, named, &attrs)) throw Failure{kError, "no such window"};
    const auto aware = FindAware(d, atoms, named);
    if (!aware) throw Failure{kRefused, "window is not XdndAware"};
    Target t{*aware, *aware, 0};
    // A proxy counts only if it names itself as proxy too (guards against stale properties).
    if (const auto proxy = ReadLong(d, t.window, atoms.proxy, XA_WINDOW)) {
        const auto self = ReadLong(d, *proxy, atoms.proxy, XA_WINDOW);
        if (self && *self == *proxy) t.deliver = *proxy;
    }
    const auto version = ReadLong(d, t.deliver, atoms.aware, XA_ATOM);
    t.version = std::min<long>(kOurVersion, static_cast<long>(version.value_or(0)));
    if (t.version < 3) throw Failure{kRefused, "target speaks XDND below version 3"};
    return t;
}

// Root coordinates of the drop point: the given offset into `named`, else the target's centre.
std::pair<int, int> DropPoint(Display* d, Window named, const Target& t, const Options& o) {
    Window at = named;
    int x = o.x.value_or(0), y = o.y.value_or(0);
    if (!o.x) {
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(d, t.window, &attrs)) throw Failure{kError, "target vanished"};
        at = t.window, x = attrs.width / 2, y = attrs.height / 2;
    }
    int rootX = 0, rootY = 0;
    Window child = None;
    XTranslateCoordinates(d, at, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    return {rootX, rootY};
}

// One drag from our own unmapped window: owns XdndSelection and serves its data.
class DragSource {
public:
    DragSource(Display* d, const Atoms& atoms, Target target, std::string data)
        : d_(d), atoms_(atoms), target_(target), data_(std::move(data)) {
        XSetWindowAttributes attrs{};
        attrs.event_mask = PropertyChangeMask;
        source_ = XCreateWindow(d_, DefaultRootWindow(d_), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                CWEventMask, &attrs);
        types_ = {atoms_.uriList};
    }
    ~DragSource() { XDestroyWindow(d_, source_); }
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    Failure Run(std::pair<int, int> rootPoint, Clock::time_point deadline) {
        time_ = ServerTime(deadline);
        XSetSelectionOwner(d_, atoms_.selection, source_, time_);
        if (XGetSelectionOwner(d_, atoms_.selection) != source_) return {kError, "could not own XdndSelection"};
        SendEnter();
        Send(atoms_.position, 0, (long{rootPoint.first} << 16) | (rootPoint.second & 0xFFFF), static_cast<long>(time_),
             static_cast<long>(atoms_.actionCopy));
        const auto status = Await(atoms_.status, deadline);
        if (!status) return GiveUp(kTimeout, "no XdndStatus from the target");
        if (!(status->data.l[1] & 1)) return GiveUp(kRefused, "target refused the drop (XdndStatus)");
        Send(atoms_.drop, 0, static_cast<long>(time_));
        // After XdndDrop the protocol allows no XdndLeave: the target owns the outcome now.
        const auto finished = Await(atoms_.finished, deadline);
        if (!finished) return {kTimeout, "no XdndFinished from the target"};
        if (target_.version >= 5 && !(finished->data.l[1] & 1))
            return {kRefused, "target did not accept the drop (XdndFinished)"};
        return {kOk, ""};
    }

private:
    // A real server timestamp for the selection: a zero-length append returns PropertyNotify.
    Time ServerTime(Clock::time_point deadline) {
        XChangeProperty(d_, source_, atoms_.typeList, XA_ATOM, 32, PropModeAppend, nullptr, 0);
        for (;;) {
            XEvent ev;
            if (XCheckTypedWindowEvent(d_, source_, PropertyNotify, &ev)) return ev.xproperty.time;
            if (!WaitReadable(deadline)) throw Failure{kTimeout, "X server sent no timestamp"};
        }
    }

    void SendEnter() {
        // Up to three types ride in the message; more go in XdndTypeList on our window.
        const bool more = types_.size() > 3;
        if (more)
            XChangeProperty(d_, source_, atoms_.typeList, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(types_.data()), static_cast<int>(types_.size()));
        long t[3] = {0, 0, 0};
        for (size_t i = 0; i < 3 && i < types_.size(); ++i) t[i] = static_cast<long>(types_[i]);
        Send(atoms_.enter, (target_.version << 24) | (more ? 1 : 0), t[0], t[1], t[2]);
        entered_ = true;
    }

    void Send(Atom type, long l1 = 0, long l2 = 0, long l3 = 0, long l4 = 0) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = target_.window;
        ev.xclient.message_type = type;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(source_);
        ev.xclient.data.l[1] = l1, ev.xclient.data.l[2] = l2;
        ev.xclient.data.l[3] = l3, ev.xclient.data.l[4] = l4;
        lastXError = 0;  // windows that vanished during the search do not count
        XSendEvent(d_, target_.deliver, False, NoEventMask, &ev);
        XSync(d_, False);
        if (lastXError == BadWindow) throw Failure{kError, "target window vanished"};
    }

    Failure GiveUp(int code, const std::string& reason) {
        if (entered_) Send(atoms_.leave);
        return {code, reason};
    }

    // Waits for the target's reply of the given type; serves selection requests meanwhile,
    // since Wine converts the selection while handling XdndEnter, before it answers anything.
    std::optional<XClientMessageEvent> Await(Atom type, Clock::time_point deadline) {
        for (;;) {
            while (XPending(d_)) {
                XEvent ev;
                XNextEvent(d_, &ev);
                if (ev.type == SelectionRequest) Serve(ev.xselectionrequest);
                const auto& m = ev.xclient;
                if (ev.type == ClientMessage && m.message_type == type &&
                    static_cast<Window>(m.data.l[0]) == target_.window)
                    return m;
            }
            if (!WaitReadable(deadline)) return std::nullopt;
        }
    }

    bool WaitReadable(Clock::time_point deadline) {
        // Xlib may read the socket while it flushes: what it read wakes no poll, so it is taken in first.
        const int queued = XEventsQueued(d_, QueuedAlready);
        XFlush(d_);
        if (XEventsQueued(d_, QueuedAfterReading) > queued) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(d_), POLLIN, 0};
        return poll(&fd, 1, static_cast<int>(left.count())) > 0;
    }

    void Serve(const XSelectionRequestEvent& req) {
        // Obsolete requestors pass no property; ICCCM says to use the target atom then.
        const Atom property = req.property != None ? req.property : req.target;
        bool ok = req.selection == atoms_.selection;
        if (ok && req.target == atoms_.uriList) {
            XChangeProperty(d_, req.requestor, property, atoms_.uriList, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data_.data()), static_cast<int>(data_.size()));
        } else if (ok && req.target == atoms_.targets) {
            const Atom offered[] = {atoms_.targets, atoms_.uriList};
            XChangeProperty(d_, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
        } else {
            ok = false;
        }
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = req.requestor;
        reply.xselection.selection = req.selection;
        reply.xselection.target = req.target;
        reply.xselection.property = ok ? property : None;
        reply.xselection.time = req.time;
        XSendEvent(d_, req.requestor, False, NoEventMask, &reply);
        XFlush(d_);
    }

    Display* d_;
    const Atoms& atoms_;
    Target target_;
    std::string data_;
    std::vector<Atom> types_;
    Window source_ = None;
    Time time_ = CurrentTime;
    bool entered_ = false;
};

int Run(int argc, char** argv) {
    const Options o = ParseOptions(argc, argv);
    const auto deadline = Clock::now() + std::chrono::milliseconds(o.timeoutMs);
    const DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) throw Failure{kError, "cannot open X display (is DISPLAY set?)"};
    Display* d = display.get();
    XSetErrorHandler(RememberXError);
    const Atoms atoms(d);

    const Window named = o.pid >= 0 ? FindByPid(d, atoms, o, deadline) : o.window;
    const Target target = ResolveTarget(d, atoms, named);
    const auto point = DropPoint(d, named, target, o);
    // Finding the window and dropping get a full timeout each.
    const auto dropDeadline = Clock::now() + std::chrono::milliseconds(o.timeoutMs);
    const Failure outcome = DragSource(d, atoms, target, UriList(o.files, o.raw)).Run(point, dropDeadline);
    if (outcome.code != kOk) throw outcome;
    std::printf("dropped %zu file(s) onto window 0x%lx at root %d,%d\n", o.files.size(), target.window, point.first,
                point.second);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) { return ToolMain("xdnd_drop", Run, argc, argv); }
