// win_probe: reads and drives the windows of another process as a user would see them (Windows console, for Wine).
//
// Usage: win_probe windows     (PID | --caption TEXT)
//        win_probe wait-window (PID | --caption TEXT) CLASS [TIMEOUT_MS]
//        win_probe messagebox  (PID | --caption TEXT) [TIMEOUT_MS]
//        win_probe press       (PID | --caption TEXT) BUTTON_ID
//        win_probe close       (PID | --caption TEXT)
//        win_probe launch SHOWCMD TIMEOUT_MS COMMAND_LINE
//        win_probe acp
//        win_probe text-height FACE HEIGHT CHARSET
//        win_probe attrib PATH
//        win_probe kill PID
//        win_probe children PID
// Prints key=value lines in UTF-8, with \\ \n \r \t escaped in values. Exit: 0 done, 1 usage or error, 2 nothing
// matched, 3 timeout.
// --caption finds the process by the exact caption of one of its visible top-level windows.
// messagebox reads the box's icon off the screen: dialog.icon.kind=hand|exclamation|asterisk|question|none|unknown.
// launch starts COMMAND_LINE exactly as given (CreateProcessW, STARTF_USESHOWWINDOW with SHOWCMD), prints pid=N
// and the command line at once, then waits for the program to end and prints exit_code=N (after TIMEOUT_MS it
// ends the program by force, prints timeout=1 and exits 3).
// acp prints the ANSI and OEM code pages; text-height the face chosen and the height of "0" for a font as
// CreateFontW(HEIGHT, ..., CHARSET, FACE) makes it; attrib the attributes of a file. kill ends a process by force.
// children lists the processes that PID (still running) started and that have not ended yet: child=N,
// child.exe=NAME.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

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

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Raw bytes to the handle: the console code page would mangle UTF-8.
void WriteRaw(DWORD which, const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(which), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string Hex(std::uintptr_t v, int digits = 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%0*llX", digits, static_cast<unsigned long long>(v));
    return buf;
}
std::string Hex(HWND h) { return Hex(reinterpret_cast<std::uintptr_t>(h)); }
std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Collects key=value lines; printed once at the end so a failure prints nothing half-done.
class Report {
public:
    void Add(const std::string& key, const std::string& value) { text_ += key + "=" + Escaped(value) + "\n"; }
    void Add(const std::string& key, bool value) { Add(key, std::string(value ? "1" : "0")); }
    bool Empty() const { return text_.empty(); }
    void Print() const { WriteRaw(STD_OUTPUT_HANDLE, text_); }

private:
    // One value per line even for multi-line message texts.
    static std::string Escaped(const std::string& v) {
        std::string out;
        for (const char c : v) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else
                out += c;
        }
        return out;
    }
    std::string text_;
};

std::wstring ClassOf(HWND h) {
    wchar_t buf[256] = {};
    GetClassNameW(h, buf, 256);
    return buf;
}

// WM_GETTEXT is marshalled across processes, so controls answer with what they show.
std::wstring TextOf(HWND h) {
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
BOOL CALLBACK CollectWindow(HWND h, LPARAM param) noexcept {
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

std::vector<HWND> TopLevels(DWORD pid) {
    EnumState state{pid, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
    if (state.failed) throw Failure{kError, "out of memory while listing windows"};
    return state.found;
}

// Every descendant, parents before their children.
std::vector<HWND> Descendants(HWND parent) {
    EnumState state{0, {}};
    EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&state));
    if (state.failed) throw Failure{kError, "out of memory while listing child windows"};
    return state.found;
}

// Top-level captions are kept by the system, so reading them sends the target nothing.
std::wstring CaptionOf(HWND h) {
    wchar_t buf[512] = {};
    GetWindowTextW(h, buf, 512);
    return buf;
}

std::vector<HWND> VisibleOfClass(DWORD pid, const std::wstring& cls) {
    std::vector<HWND> out;
    for (HWND h : TopLevels(pid))
        if (IsWindowVisible(h) && ClassOf(h) == cls) out.push_back(h);
    return out;
}

// Which process the test means: a pid, or the owner of a visible window with that caption.
struct ProcessTarget {
    DWORD pid = 0;
    std::optional<std::wstring> caption;

    std::optional<DWORD> Find() const {
        if (!caption) return pid;
        for (HWND h : TopLevels(0)) {
            if (!IsWindowVisible(h) || CaptionOf(h) != *caption) continue;
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            return owner;
        }
        return std::nullopt;
    }
    std::string Describe() const {
        return caption ? "caption \"" + Utf8(*caption) + "\"" : "pid " + std::to_string(pid);
    }
};

// Polls `probe` until it yields a value or the timeout passes: windows appear asynchronously.
template <class Probe>
auto WaitFor(DWORD timeoutMs, Probe probe) -> decltype(probe()) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (auto found = probe()) return found;
        if (GetTickCount64() >= deadline) return std::nullopt;
        Sleep(50);
    }
}

void DescribeChild(Report& r, HWND child) {
    HWND parent = GetParent(child);
    RECT rc{};
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);  // into the parent's client area
    r.Add("child", Hex(child));
    r.Add("child.parent", Hex(parent));
    r.Add("child.id", std::to_string(GetDlgCtrlID(child)));
    r.Add("child.class", Utf8(ClassOf(child)));
    r.Add("child.text", Utf8(TextOf(child)));
    r.Add("child.rect", RectText(rc));
    r.Add("child.style", Hex(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), 8));
    r.Add("child.visible", IsWindowVisible(child) != FALSE);
    r.Add("child.enabled", IsWindowEnabled(child) != FALSE);
}

void DescribeWindow(Report& r, HWND h) {
    RECT rc{}, client{};
    GetWindowRect(h, &rc);
    GetClientRect(h, &client);
    r.Add("window", Hex(h));
    r.Add("window.class", Utf8(ClassOf(h)));
    r.Add("window.caption", Utf8(CaptionOf(h)));
    r.Add("window.visible", IsWindowVisible(h) != FALSE);
    r.Add("window.enabled", IsWindowEnabled(h) != FALSE);
    r.Add("window.style", Hex(static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)), 8));
    r.Add("window.exstyle", Hex(static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)), 8));
    r.Add("window.rect", RectText(rc));
    r.Add("window.client", std::to_string(client.right) + "," + std::to_string(client.bottom));
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    r.Add("window.client.origin", std::to_string(origin.x) + "," + std::to_string(origin.y));
    r.Add("window.owner", Hex(GetWindow(h, GW_OWNER)));
    r.Add("window.iconic", IsIconic(h) != FALSE);
    r.Add("window.zoomed", IsZoomed(h) != FALSE);
    for (HWND child : Descendants(h)) DescribeChild(r, child);
}

DWORD RequirePid(const ProcessTarget& target) {
    const auto pid = target.Find();
    if (!pid) throw Failure{kNotFound, "no visible top-level window with " + target.Describe()};
    return *pid;
}

int CmdWindows(const ProcessTarget& target) {
    const DWORD pid = RequirePid(target);
    const auto windows = TopLevels(pid);
    Report r;
    r.Add("pid", std::to_string(pid));
    r.Add("windows", std::to_string(windows.size()));
    for (HWND h : windows) DescribeWindow(r, h);
    r.Print();
    return kOk;
}

int CmdWaitWindow(const ProcessTarget& target, const std::wstring& cls, DWORD timeoutMs) {
    DWORD pid = 0;
    const auto found = WaitFor(timeoutMs, [&]() -> std::optional<HWND> {
        const auto p = target.Find();
        if (!p) return std::nullopt;
        pid = *p;
        const auto matches = VisibleOfClass(pid, cls);
        return matches.empty() ? std::nullopt : std::optional<HWND>(matches.front());
    });
    if (!found) throw Failure{kTimeout, "no visible window of class " + Utf8(cls) + " for " + target.Describe()};
    Report r;
    r.Add("pid", std::to_string(pid));
    DescribeWindow(r, *found);
    r.Print();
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
    Pixels Read(int w, int h) const {
        if (!bits) return {w, h, std::vector<std::uint32_t>(static_cast<size_t>(w * h))};
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        return {w, h, std::vector<std::uint32_t>(p, p + w * h)};
    }
};

struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
};

Pixels GrabScreen(int x, int y, int w, int h) {
    const ScreenDc screen;
    MemoryCanvas canvas(screen.dc, w, h);
    BitBlt(canvas.dc, 0, 0, w, h, screen.dc, x, y, SRCCOPY);
    return canvas.Read(w, h);
}

Pixels PaintIcon(HICON icon, int w, int h, COLORREF background) {
    const ScreenDc screen;
    MemoryCanvas canvas(screen.dc, w, h);
    RECT all{0, 0, w, h};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(canvas.dc, &all, brush);
    DeleteObject(brush);
    DrawIconEx(canvas.dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    return canvas.Read(w, h);
}

// Icon handles mean nothing across processes, so compare pixels instead: draw each system
// icon on black and on white; where both agree the icon is opaque and the screen must match.
std::string IconKind(HWND iconControl) {
    RECT rc{};
    GetWindowRect(iconControl, &rc);
    const int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
    const Pixels shot = GrabScreen(rc.left, rc.top, w, h);
    const struct {
        LPCWSTR id;
        const char* name;
    } kinds[] = {
        {IDI_HAND, "hand"}, {IDI_EXCLAMATION, "exclamation"}, {IDI_ASTERISK, "asterisk"}, {IDI_QUESTION, "question"}};
    for (const auto& kind : kinds) {
        HICON icon = LoadIconW(nullptr, kind.id);
        const Pixels onBlack = PaintIcon(icon, w, h, RGB(0, 0, 0));
        const Pixels onWhite = PaintIcon(icon, w, h, RGB(255, 255, 255));
        int opaque = 0, same = 0;
        for (size_t i = 0; i < shot.px.size(); ++i) {
            if (onBlack.px[i] != onWhite.px[i]) continue;
            ++opaque;
            same += (onBlack.px[i] & 0xFFFFFF) == (shot.px[i] & 0xFFFFFF);
        }
        if (opaque > 0 && same * 10 >= opaque * 9) return kind.name;
    }
    // Wine keeps a visible icon control even in a box without an icon; it is then blank.
    const bool blank = std::all_of(shot.px.begin(), shot.px.end(), [&](std::uint32_t p) { return p == shot.px[0]; });
    return blank ? "none" : "unknown";
}

bool IsIconStatic(HWND h) { return ClassOf(h) == L"Static" && (GetWindowLongW(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON; }

std::optional<HWND> FindDialog(const ProcessTarget& target, DWORD* pidOut = nullptr) {
    const auto pid = target.Find();
    if (!pid) return std::nullopt;
    if (pidOut) *pidOut = *pid;
    const auto dialogs = VisibleOfClass(*pid, L"#32770");
    if (dialogs.empty()) return std::nullopt;
    return dialogs.front();
}

void DescribeIcon(Report& r, HWND icon, DWORD timeoutMs) {
    r.Add("dialog.icon", true);
    r.Add("dialog.icon.id", Hex(static_cast<std::uintptr_t>(GetDlgCtrlID(icon))));
    r.Add("dialog.icon.visible", IsWindowVisible(icon) != FALSE);
    // The icon is painted a moment after the box appears: look again for a short while.
    std::string last;
    const auto kind = WaitFor(std::min<DWORD>(timeoutMs, 2000), [&]() -> std::optional<std::string> {
        last = IconKind(icon);
        return last == "unknown" || last == "none" ? std::nullopt : std::optional<std::string>(last);
    });
    r.Add("dialog.icon.kind", kind.value_or(last));
}

int CmdMessagebox(const ProcessTarget& target, DWORD timeoutMs) {
    DWORD pid = 0;
    const auto dialog = WaitFor(timeoutMs, [&] { return FindDialog(target, &pid); });
    if (!dialog) throw Failure{kTimeout, "no visible dialog box for " + target.Describe()};
    Report r;
    r.Add("pid", std::to_string(pid));
    r.Add("dialog", Hex(*dialog));
    r.Add("dialog.caption", Utf8(CaptionOf(*dialog)));
    r.Add("dialog.owner", Hex(GetWindow(*dialog, GW_OWNER)));
    std::optional<HWND> icon;
    for (HWND child : Descendants(*dialog)) {
        // The message text control has id 0xFFFF (-1 where ids are 32-bit).
        if ((GetDlgCtrlID(child) & 0xFFFF) == 0xFFFF && ClassOf(child) == L"Static")
            r.Add("dialog.text", Utf8(TextOf(child)));
        if (IsIconStatic(child) && !icon) icon = child;
    }
    if (icon)
        DescribeIcon(r, *icon, timeoutMs);
    else
        r.Add("dialog.icon", false);
    for (HWND child : Descendants(*dialog)) {
        if (ClassOf(child) != L"Button" || !IsWindowVisible(child)) continue;
        r.Add("button", std::to_string(GetDlgCtrlID(child)));
        r.Add("button.text", Utf8(TextOf(child)));
        r.Add("button.enabled", IsWindowEnabled(child) != FALSE);
    }
    for (HWND h : TopLevels(pid)) {
        if (h == *dialog || !IsWindowVisible(h) || IsWindowEnabled(h)) continue;
        r.Add("disabled", Hex(h));
        r.Add("disabled.caption", Utf8(CaptionOf(h)));
    }
    r.Print();
    return kOk;
}

int CmdPress(const ProcessTarget& target, int buttonId) {
    const auto dialog = FindDialog(target);
    if (!dialog) throw Failure{kNotFound, "no visible dialog box for " + target.Describe()};
    HWND button = GetDlgItem(*dialog, buttonId);
    if (!button || ClassOf(button) != L"Button" || !IsWindowVisible(button))
        throw Failure{kNotFound, "the dialog has no visible button " + std::to_string(buttonId)};
    if (!IsWindowEnabled(button)) throw Failure{kNotFound, "button " + std::to_string(buttonId) + " is disabled"};
    // BM_CLICK runs the button's own press and release, which then notifies the dialog.
    PostMessageW(button, BM_CLICK, 0, 0);
    const auto gone = WaitFor(5000, [&]() -> std::optional<bool> {
        if (!IsWindow(*dialog) || !IsWindowVisible(*dialog)) return true;
        return std::nullopt;
    });
    Report r;
    r.Add("pressed", std::to_string(buttonId));
    r.Add("dialog.closed", gone.has_value());
    r.Print();
    return kOk;
}

int CmdClose(const ProcessTarget& target) {
    const DWORD pid = RequirePid(target);
    Report r;
    for (HWND h : TopLevels(pid)) {
        if (!IsWindowVisible(h)) continue;
        PostMessageW(h, WM_CLOSE, 0, 0);
        r.Add("closed", Hex(h));
    }
    if (r.Empty()) throw Failure{kNotFound, "no visible top-level window for " + target.Describe()};
    r.Print();
    return kOk;
}

struct OwnedHandle {
    HANDLE h;
    ~OwnedHandle() {
        if (h) CloseHandle(h);
    }
};

int CmdLaunch(int showCommand, DWORD timeoutMs, const std::wstring& commandLine) {
    std::wstring line = commandLine;  // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        throw Failure{kError, "cannot start: error " + std::to_string(GetLastError())};
    const OwnedHandle process{started.hProcess}, thread{started.hThread};
    Report head;
    head.Add("pid", std::to_string(started.dwProcessId));
    head.Add("command_line", Utf8(commandLine));
    head.Print();  // at once: the caller drives the program meanwhile
    Report r;
    if (WaitForSingleObject(started.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(started.hProcess, 1);
        r.Add("timeout", true);
        r.Print();
        return kTimeout;
    }
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    r.Add("exit_code", std::to_string(code));
    r.Print();
    return kOk;
}

int CmdAcp() {
    Report r;
    r.Add("acp", std::to_string(GetACP()));
    r.Add("oemcp", std::to_string(GetOEMCP()));
    r.Print();
    return kOk;
}

int CmdTextHeight(const std::wstring& face, int height, int charset) {
    HFONT font =
        CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, static_cast<DWORD>(charset), OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    const ScreenDc screen;
    const HGDIOBJ old = SelectObject(screen.dc, font);
    SIZE size{};
    GetTextExtentPoint32W(screen.dc, L"0", 1, &size);
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(screen.dc, LF_FACESIZE, chosen);
    SelectObject(screen.dc, old);
    DeleteObject(font);
    Report r;
    r.Add("face", Utf8(chosen));
    r.Add("text.height", std::to_string(size.cy));
    r.Add("logpixelsy", std::to_string(GetDeviceCaps(screen.dc, LOGPIXELSY)));
    r.Print();
    return kOk;
}

int CmdAttrib(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw Failure{kNotFound, "no file " + Utf8(path)};
    Report r;
    r.Add("attributes", Hex(attributes, 8));
    r.Add("readonly", (attributes & FILE_ATTRIBUTE_READONLY) != 0);
    r.Add("directory", (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    r.Print();
    return kOk;
}

int CmdKill(DWORD pid) {
    const OwnedHandle process{OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)};
    if (!process.h) throw Failure{kNotFound, "no process " + std::to_string(pid)};
    if (!TerminateProcess(process.h, 1)) throw Failure{kError, "cannot end process " + std::to_string(pid)};
    WaitForSingleObject(process.h, kDefaultTimeoutMs);
    return kOk;
}

// When a process was created; nothing when it has ended (or cannot be asked).
std::optional<ULONGLONG> CreationTime(DWORD pid) {
    const OwnedHandle process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)};
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!process.h || !GetProcessTimes(process.h, &created, &exited, &kernel, &user)) return std::nullopt;
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// A started program is its parent's child from its creation on, and is listed until it has ended. Process ids
// are soon reused, so a process that names PID as its parent but is older than PID is another one's child.
int CmdChildren(DWORD pid) {
    const auto parentCreated = CreationTime(pid);
    if (!parentCreated) throw Failure{kNotFound, "no process " + std::to_string(pid)};
    const OwnedHandle snapshot{CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)};
    if (snapshot.h == INVALID_HANDLE_VALUE) throw Failure{kError, "no process list"};
    Report r;
    PROCESSENTRY32W process{};
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(snapshot.h, &process); more; more = Process32NextW(snapshot.h, &process)) {
        if (process.th32ParentProcessID != pid) continue;
        const auto created = CreationTime(process.th32ProcessID);
        if (!created || *created < *parentCreated) continue;  // ended: a stand-in has recorded by then
        r.Add("child", std::to_string(process.th32ProcessID));
        r.Add("child.exe", Utf8(process.szExeFile));
    }
    r.Print();
    return kOk;
}

[[noreturn]] void Usage(const std::string& why) {
    throw Failure{kError,
                  why +
                      " (usage: win_probe windows|wait-window|messagebox|press|close (PID | --caption TEXT) ..., "
                      "launch SHOWCMD TIMEOUT_MS COMMAND_LINE, acp, text-height FACE HEIGHT CHARSET, "
                      "attrib PATH, kill PID, children PID)"};
}

unsigned long ParseNumber(const std::wstring& text, int base = 10) {
    wchar_t* end = nullptr;
    const unsigned long v = std::wcstoul(text.c_str(), &end, base);
    if (text.empty() || *end != L'\0') Usage("bad number: " + Utf8(text));
    return v;
}

long ParseSigned(const std::wstring& text) {
    wchar_t* end = nullptr;
    const long v = std::wcstol(text.c_str(), &end, 10);
    if (text.empty() || *end != L'\0') Usage("bad number: " + Utf8(text));
    return v;
}

int Run(std::vector<std::wstring> args) {
    if (args.empty()) Usage("missing command");
    const std::wstring cmd = args[0];
    // The commands that name no process.
    if (cmd == L"launch" && args.size() == 4)
        return CmdLaunch(static_cast<int>(ParseNumber(args[1])), ParseNumber(args[2]), args[3]);
    if (cmd == L"acp" && args.size() == 1) return CmdAcp();
    if (cmd == L"text-height" && args.size() == 4)
        return CmdTextHeight(args[1], static_cast<int>(ParseSigned(args[2])), static_cast<int>(ParseNumber(args[3])));
    if (cmd == L"attrib" && args.size() == 2) return CmdAttrib(args[1]);
    if (cmd == L"kill" && args.size() == 2) return CmdKill(ParseNumber(args[1]));
    if (cmd == L"children" && args.size() == 2) return CmdChildren(ParseNumber(args[1]));
    if (args.size() < 2) Usage("missing arguments");
    ProcessTarget target;
    size_t next = 2;
    if (args[1] == L"--caption") {
        if (args.size() < 3) Usage("--caption needs a text");
        target.caption = args[2];
        next = 3;
    } else {
        target.pid = ParseNumber(args[1]);
    }
    const std::vector<std::wstring> rest(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
    auto timeoutAt = [&](size_t i) { return rest.size() > i ? ParseNumber(rest[i]) : kDefaultTimeoutMs; };
    if (cmd == L"windows" && rest.empty()) return CmdWindows(target);
    if (cmd == L"wait-window" && (rest.size() == 1 || rest.size() == 2))
        return CmdWaitWindow(target, rest[0], timeoutAt(1));
    if (cmd == L"messagebox" && rest.size() <= 1) return CmdMessagebox(target, timeoutAt(0));
    if (cmd == L"press" && rest.size() == 1) return CmdPress(target, static_cast<int>(ParseNumber(rest[0], 0)));
    if (cmd == L"close" && rest.empty()) return CmdClose(target);
    Usage("bad command or arguments");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        return Run(std::vector<std::wstring>(argv + 1, argv + argc));
    } catch (const Failure& f) {
        WriteRaw(STD_ERROR_HANDLE, "win_probe: " + f.reason + "\n");
        return f.code;
    } catch (const std::exception& e) {
        WriteRaw(STD_ERROR_HANDLE, std::string("win_probe: ") + e.what() + "\n");
        return kError;
    }
}
