// win_probe: reads and drives the windows of another process as a user would see them (Windows console, for Wine).
//
// Usage: win_probe windows     (PID | --caption TEXT)
//        win_probe wait-window (PID | --caption TEXT) CLASS [TIMEOUT_MS]
//        win_probe messagebox  (PID | --caption TEXT) [TIMEOUT_MS]
//        win_probe press       (PID | --caption TEXT) BUTTON_ID
//        win_probe close       (PID | --caption TEXT)
// Prints key=value lines in UTF-8. Exit: 0 done, 1 usage or error, 2 nothing matched, 3 timeout.
// --caption finds the process by the exact caption of one of its visible top-level windows.
// messagebox reads the box's icon off the screen: dialog.icon.kind=hand|exclamation|asterisk|question|none|unknown.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

enum ExitCode { kOk = 0, kError = 1, kNotFound = 2, kTimeout = 3 };
constexpr DWORD kDefaultTimeoutMs = 10000;
constexpr UINT kMessageTimeoutMs = 2000;

// Ends the program early with an exit code and its one-line reason.
struct Failure {
    int code;
    std::string reason;
};

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Raw bytes to the handle: the console code page would mangle UTF-8.
void write_raw(DWORD which, const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(which), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string hex(std::uintptr_t v, int digits = 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%0*llX", digits, static_cast<unsigned long long>(v));
    return buf;
}
std::string hex(HWND h) { return hex(reinterpret_cast<std::uintptr_t>(h)); }
std::string rect_text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Collects key=value lines; printed once at the end so a failure prints nothing half-done.
class Report {
public:
    void add(const std::string& key, const std::string& value) { text_ += key + "=" + value + "\n"; }
    void add(const std::string& key, bool value) { add(key, std::string(value ? "1" : "0")); }
    bool empty() const { return text_.empty(); }
    void print() const { write_raw(STD_OUTPUT_HANDLE, text_); }

private:
    std::string text_;
};

std::wstring class_of(HWND h) {
    wchar_t buf[256] = {};
    GetClassNameW(h, buf, 256);
    return buf;
}

// WM_GETTEXT is marshalled across processes, so controls answer with what they show.
std::wstring text_of(HWND h) {
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &len)) {
        wchar_t buf[512] = {};
        InternalGetWindowText(h, buf, 512);  // hung target: the caption the system keeps
        return buf;
    }
    std::wstring text(len + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(h, WM_GETTEXT, len + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        kMessageTimeoutMs, &copied);
    text.resize(copied);
    return text;
}

struct EnumState {
    DWORD pid;  // 0: take every window
    std::vector<HWND> found;
    bool failed = false;
};

// Enumeration callbacks must not let an exception reach the system.
BOOL CALLBACK collect_window(HWND h, LPARAM param) noexcept {
    auto& state = *reinterpret_cast<EnumState*>(param);
    try {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (state.pid == 0 || owner == state.pid) state.found.push_back(h);
        return TRUE;
    } catch (...) {
        state.failed = true;
        return FALSE;
    }
}

std::vector<HWND> top_levels(DWORD pid) {
    EnumState state{pid, {}};
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&state));
    if (state.failed) throw Failure{kError, "out of memory while listing windows"};
    return state.found;
}

// Every descendant, parents before their children.
std::vector<HWND> descendants(HWND parent) {
    EnumState state{0, {}};
    EnumChildWindows(parent, collect_window, reinterpret_cast<LPARAM>(&state));
    if (state.failed) throw Failure{kError, "out of memory while listing child windows"};
    return state.found;
}

// Top-level captions are kept by the system, so reading them sends the target nothing.
std::wstring caption_of(HWND h) {
    wchar_t buf[512] = {};
    GetWindowTextW(h, buf, 512);
    return buf;
}

std::vector<HWND> visible_of_class(DWORD pid, const std::wstring& cls) {
    std::vector<HWND> out;
    for (HWND h : top_levels(pid))
        if (IsWindowVisible(h) && class_of(h) == cls) out.push_back(h);
    return out;
}

// Which process the test means: a pid, or the owner of a visible window with that caption.
struct ProcessSpec {
    DWORD pid = 0;
    std::optional<std::wstring> caption;

    std::optional<DWORD> find() const {
        if (!caption) return pid;
        for (HWND h : top_levels(0)) {
            if (!IsWindowVisible(h) || caption_of(h) != *caption) continue;
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            return owner;
        }
        return std::nullopt;
    }
    std::string describe() const { return caption ? "caption \"" + utf8(*caption) + "\"" : "pid " + std::to_string(pid); }
};

// Polls `probe` until it yields a value or the timeout passes: windows appear asynchronously.
template <class Probe>
auto wait_for(DWORD timeout_ms, Probe probe) -> decltype(probe()) {
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    for (;;) {
        if (auto found = probe()) return found;
        if (GetTickCount64() >= deadline) return std::nullopt;
        Sleep(50);
    }
}

void describe_child(Report& r, HWND child) {
    HWND parent = GetParent(child);
    RECT rc{};
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);  // into the parent's client area
    r.add("child", hex(child));
    r.add("child.parent", hex(parent));
    r.add("child.id", std::to_string(GetDlgCtrlID(child)));
    r.add("child.class", utf8(class_of(child)));
    r.add("child.text", utf8(text_of(child)));
    r.add("child.rect", rect_text(rc));
    r.add("child.style", hex(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), 8));
    r.add("child.visible", IsWindowVisible(child) != FALSE);
    r.add("child.enabled", IsWindowEnabled(child) != FALSE);
}

void describe_window(Report& r, HWND h) {
    RECT rc{}, client{};
    GetWindowRect(h, &rc);
    GetClientRect(h, &client);
    r.add("window", hex(h));
    r.add("window.class", utf8(class_of(h)));
    r.add("window.caption", utf8(caption_of(h)));
    r.add("window.visible", IsWindowVisible(h) != FALSE);
    r.add("window.enabled", IsWindowEnabled(h) != FALSE);
    r.add("window.style", hex(static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)), 8));
    r.add("window.exstyle", hex(static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)), 8));
    r.add("window.rect", rect_text(rc));
    r.add("window.client", std::to_string(client.right) + "," + std::to_string(client.bottom));
    r.add("window.owner", hex(GetWindow(h, GW_OWNER)));
    r.add("window.iconic", IsIconic(h) != FALSE);
    r.add("window.zoomed", IsZoomed(h) != FALSE);
    for (HWND child : descendants(h)) describe_child(r, child);
}

DWORD require_pid(const ProcessSpec& spec) {
    const auto pid = spec.find();
    if (!pid) throw Failure{kNotFound, "no visible top-level window with " + spec.describe()};
    return *pid;
}

int cmd_windows(const ProcessSpec& spec) {
    const DWORD pid = require_pid(spec);
    const auto windows = top_levels(pid);
    Report r;
    r.add("pid", std::to_string(pid));
    r.add("windows", std::to_string(windows.size()));
    for (HWND h : windows) describe_window(r, h);
    r.print();
    return kOk;
}

int cmd_wait_window(const ProcessSpec& spec, const std::wstring& cls, DWORD timeout_ms) {
    DWORD pid = 0;
    const auto found = wait_for(timeout_ms, [&]() -> std::optional<HWND> {
        const auto p = spec.find();
        if (!p) return std::nullopt;
        pid = *p;
        const auto matches = visible_of_class(pid, cls);
        return matches.empty() ? std::nullopt : std::optional<HWND>(matches.front());
    });
    if (!found) throw Failure{kTimeout, "no visible window of class " + utf8(cls) + " for " + spec.describe()};
    Report r;
    r.add("pid", std::to_string(pid));
    describe_window(r, *found);
    r.print();
    return kOk;
}

// A 32-bit top-down pixel grid, for comparing what the screen shows with a known icon.
struct Pixels {
    int w, h;
    std::vector<std::uint32_t> px;
};

struct MemoryCanvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    void* bits = nullptr;
    MemoryCanvas(HDC like, int w, int h) : dc(CreateCompatibleDC(like)) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~MemoryCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    Pixels read(int w, int h) const {
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        return {w, h, std::vector<std::uint32_t>(p, p + w * h)};
    }
};

struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
};

Pixels grab_screen(int x, int y, int w, int h) {
    const ScreenDc screen;
    MemoryCanvas canvas(screen.dc, w, h);
    BitBlt(canvas.dc, 0, 0, w, h, screen.dc, x, y, SRCCOPY);
    return canvas.read(w, h);
}

Pixels draw_icon(HICON icon, int w, int h, COLORREF background) {
    const ScreenDc screen;
    MemoryCanvas canvas(screen.dc, w, h);
    RECT all{0, 0, w, h};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(canvas.dc, &all, brush);
    DeleteObject(brush);
    DrawIconEx(canvas.dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    return canvas.read(w, h);
}

// Icon handles mean nothing across processes, so compare pixels instead: draw each system
// icon on black and on white; where both agree the icon is opaque and the screen must match.
std::string icon_kind(HWND icon_control) {
    RECT rc{};
    GetWindowRect(icon_control, &rc);
    const int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
    const Pixels shot = grab_screen(rc.left, rc.top, w, h);
    const struct { LPCWSTR id; const char* name; } kinds[] = {
        {IDI_HAND, "hand"}, {IDI_EXCLAMATION, "exclamation"}, {IDI_ASTERISK, "asterisk"}, {IDI_QUESTION, "question"}};
    for (const auto& kind : kinds) {
        HICON icon = LoadIconW(nullptr, kind.id);
        const Pixels on_black = draw_icon(icon, w, h, RGB(0, 0, 0));
        const Pixels on_white = draw_icon(icon, w, h, RGB(255, 255, 255));
        int opaque = 0, same = 0;
        for (size_t i = 0; i < shot.px.size(); ++i) {
            if (on_black.px[i] != on_white.px[i]) continue;
            ++opaque;
            same += (on_black.px[i] & 0xFFFFFF) == (shot.px[i] & 0xFFFFFF);
        }
        if (opaque > 0 && same * 10 >= opaque * 9) return kind.name;
    }
    // Wine keeps a visible icon control even in a box without an icon; it is then blank.
    const bool blank = std::all_of(shot.px.begin(), shot.px.end(), [&](std::uint32_t p) { return p == shot.px[0]; });
    return blank ? "none" : "unknown";
}

bool is_icon_static(HWND h) {
    return class_of(h) == L"Static" && (GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

std::optional<HWND> find_dialog(const ProcessSpec& spec, DWORD* pid_out = nullptr) {
    const auto pid = spec.find();
    if (!pid) return std::nullopt;
    if (pid_out) *pid_out = *pid;
    const auto dialogs = visible_of_class(*pid, L"#32770");
    if (dialogs.empty()) return std::nullopt;
    return dialogs.front();
}

void describe_icon(Report& r, HWND icon, DWORD timeout_ms) {
    r.add("dialog.icon", true);
    r.add("dialog.icon.id", hex(static_cast<std::uintptr_t>(GetDlgCtrlID(icon))));
    r.add("dialog.icon.visible", IsWindowVisible(icon) != FALSE);
    // The icon is painted a moment after the box appears: look again for a short while.
    std::string last;
    const auto kind = wait_for(std::min<DWORD>(timeout_ms, 2000), [&]() -> std::optional<std::string> {
        last = icon_kind(icon);
        return last == "unknown" || last == "none" ? std::nullopt : std::optional<std::string>(last);
    });
    r.add("dialog.icon.kind", kind.value_or(last));
}

int cmd_messagebox(const ProcessSpec& spec, DWORD timeout_ms) {
    DWORD pid = 0;
    const auto dialog = wait_for(timeout_ms, [&] { return find_dialog(spec, &pid); });
    if (!dialog) throw Failure{kTimeout, "no visible dialog box for " + spec.describe()};
    Report r;
    r.add("pid", std::to_string(pid));
    r.add("dialog", hex(*dialog));
    r.add("dialog.caption", utf8(caption_of(*dialog)));
    r.add("dialog.owner", hex(GetWindow(*dialog, GW_OWNER)));
    std::optional<HWND> icon;
    for (HWND child : descendants(*dialog)) {
        // The message text control has id 0xFFFF (-1 where ids are 32-bit).
        if ((GetDlgCtrlID(child) & 0xFFFF) == 0xFFFF && class_of(child) == L"Static") r.add("dialog.text", utf8(text_of(child)));
        if (is_icon_static(child) && !icon) icon = child;
    }
    if (icon) describe_icon(r, *icon, timeout_ms);
    else r.add("dialog.icon", false);
    for (HWND child : descendants(*dialog)) {
        if (class_of(child) != L"Button" || !IsWindowVisible(child)) continue;
        r.add("button", std::to_string(GetDlgCtrlID(child)));
        r.add("button.text", utf8(text_of(child)));
        r.add("button.enabled", IsWindowEnabled(child) != FALSE);
    }
    for (HWND h : top_levels(pid)) {
        if (h == *dialog || !IsWindowVisible(h) || IsWindowEnabled(h)) continue;
        r.add("disabled", hex(h));
        r.add("disabled.caption", utf8(caption_of(h)));
    }
    r.print();
    return kOk;
}

int cmd_press(const ProcessSpec& spec, int button_id) {
    const auto dialog = find_dialog(spec);
    if (!dialog) throw Failure{kNotFound, "no visible dialog box for " + spec.describe()};
    HWND button = GetDlgItem(*dialog, button_id);
    if (!button || class_of(button) != L"Button" || !IsWindowVisible(button))
        throw Failure{kNotFound, "the dialog has no visible button " + std::to_string(button_id)};
    if (!IsWindowEnabled(button)) throw Failure{kNotFound, "button " + std::to_string(button_id) + " is disabled"};
    // BM_CLICK runs the button's own press and release, which then notifies the dialog.
    PostMessageW(button, BM_CLICK, 0, 0);
    const auto gone = wait_for(5000, [&]() -> std::optional<bool> {
        if (!IsWindow(*dialog) || !IsWindowVisible(*dialog)) return true;
        return std::nullopt;
    });
    Report r;
    r.add("pressed", std::to_string(button_id));
    r.add("dialog.closed", gone.has_value());
    r.print();
    return kOk;
}

int cmd_close(const ProcessSpec& spec) {
    const DWORD pid = require_pid(spec);
    Report r;
    for (HWND h : top_levels(pid)) {
        if (!IsWindowVisible(h)) continue;
        PostMessageW(h, WM_CLOSE, 0, 0);
        r.add("closed", hex(h));
    }
    if (r.empty()) throw Failure{kNotFound, "no visible top-level window for " + spec.describe()};
    r.print();
    return kOk;
}

[[noreturn]] void usage(const std::string& why) {
    throw Failure{kError, why + " (usage: win_probe windows|wait-window|messagebox|press|close (PID | --caption TEXT) ...)"};
}

unsigned long parse_number(const std::wstring& text, int base = 10) {
    wchar_t* end = nullptr;
    const unsigned long v = std::wcstoul(text.c_str(), &end, base);
    if (text.empty() || *end != L'\0') usage("bad number: " + utf8(text));
    return v;
}

int run(std::vector<std::wstring> args) {
    if (args.size() < 2) usage("missing command");
    const std::wstring cmd = args[0];
    ProcessSpec spec;
    size_t next = 2;
    if (args[1] == L"--caption") {
        if (args.size() < 3) usage("--caption needs a text");
        spec.caption = args[2];
        next = 3;
    } else {
        spec.pid = parse_number(args[1]);
    }
    const std::vector<std::wstring> rest(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
    auto timeout_at = [&](size_t i) { return rest.size() > i ? parse_number(rest[i]) : kDefaultTimeoutMs; };
    if (cmd == L"windows" && rest.empty()) return cmd_windows(spec);
    if (cmd == L"wait-window" && (rest.size() == 1 || rest.size() == 2)) return cmd_wait_window(spec, rest[0], timeout_at(1));
    if (cmd == L"messagebox" && rest.size() <= 1) return cmd_messagebox(spec, timeout_at(0));
    if (cmd == L"press" && rest.size() == 1) return cmd_press(spec, static_cast<int>(parse_number(rest[0], 0)));
    if (cmd == L"close" && rest.empty()) return cmd_close(spec);
    usage("bad command or arguments");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        return run(std::vector<std::wstring>(argv + 1, argv + argc));
    } catch (const Failure& f) {
        write_raw(STD_ERROR_HANDLE, "win_probe: " + f.reason + "\n");
        return f.code;
    } catch (const std::exception& e) {
        write_raw(STD_ERROR_HANDLE, std::string("win_probe: ") + e.what() + "\n");
        return kError;
    }
}
