// drop_target_demo: a Win32 window that logs files dropped on it, the stand-in target for the GUI test tools (Windows).
//
// Usage: drop_target_demo.exe CAPTION LOG_FILE
// Log lines (UTF-8): started pid=N; drop=K count=N point=X,Y; file=PATH; messagebox=ID; accepting=0; ok-pressed.
// The second drop shows an error message box titled "Demo notice"; once it is closed, drops are refused.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

constexpr wchar_t kClass[] = L"ZelqDropDemo";

struct HandleCloser {
    HANDLE h;
    ~HandleCloser() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

std::wstring logPath;
int dropCount = 0;

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Opened per line so a test can read the log while the program runs.
void LogLine(const std::string& line) {
    const HandleCloser file{CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.h == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file.h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring DroppedName(HDROP drop, UINT index) {
    const UINT len = DragQueryFileW(drop, index, nullptr, 0);
    std::wstring name(len + 1, L'\0');
    DragQueryFileW(drop, index, name.data(), len + 1);
    name.resize(len);
    return name;
}

void OnDrop(HWND hwnd, HDROP drop) {
    POINT pt{};
    DragQueryPoint(drop, &pt);
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    LogLine("drop=" + std::to_string(++dropCount) + " count=" + std::to_string(count) + " point=" +
             std::to_string(pt.x) + "," + std::to_string(pt.y));
    for (UINT i = 0; i < count; ++i) LogLine("file=" + Utf8(DroppedName(drop, i)));
    DragFinish(drop);
    if (dropCount == 2) {
        const std::wstring text = L"Second drop received: " + std::to_wstring(count) + L" file(s).";
        const int answer = MessageBoxW(hwnd, text.c_str(), L"Demo notice", MB_OK | MB_ICONERROR);
        LogLine("messagebox=" + std::to_string(answer));
        // From now on the window refuses drops, so a test can see a refusal too.
        DragAcceptFiles(hwnd, FALSE);
        LogLine("accepting=0");
    }
}

void OnCreate(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // Bottom right, away from the client centre where drops land by default.
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, client.right - 90,
                    client.bottom - 36, 80, 26, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
                    GetModuleHandleW(nullptr), nullptr);
    DragAcceptFiles(hwnd, TRUE);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    // No exception may unwind into the system's dispatcher.
    try {
        switch (msg) {
        case WM_CREATE: OnCreate(hwnd); return 0;
        case WM_DROPFILES: OnDrop(hwnd, reinterpret_cast<HDROP>(wp)); return 0;
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK) {
                LogLine("ok-pressed");
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: break;
        }
    } catch (...) {
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 3) return 1;
    const std::wstring caption = argv[1];
    logPath = argv[2];
    LocalFree(argv);

    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClass;
    if (!RegisterClassW(&wc)) return 1;
    LogLine("started pid=" + std::to_string(GetCurrentProcessId()));
    HWND hwnd = CreateWindowExW(0, kClass, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 420,
                                300, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, show);

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
