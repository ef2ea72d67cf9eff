// The application object, for Windows.
#include "application_win32.h"

#include <algorithm>

#include "caught_error.h"
#include "error_text.h"
#include "file_paths.h"
#include "messages.h"
#include "module_path.h"
#include "wide_text_win32.h"

namespace {

TApplication theApplication;

constexpr wchar_t kWindowClass[] = L"TApplication";
constexpr std::size_t kMaxTitle = 255;

// While a modal box is up, the program's other windows take no input;
// afterwards they, the active window and the focus are back as they were.
class TaskWindowsDisabled {
public:
    TaskWindowsDisabled() : active_(GetActiveWindow()), focus_(GetFocus()) {
        EnumThreadWindows(GetCurrentThreadId(), &Disable, reinterpret_cast<LPARAM>(this));
    }
    ~TaskWindowsDisabled() {
        for (HWND window : disabled_)
            if (IsWindow(window)) EnableWindow(window, TRUE);
        if (active_ != nullptr && IsWindow(active_)) SetActiveWindow(active_);
        if (focus_ != nullptr && IsWindow(focus_)) SetFocus(focus_);
    }
    TaskWindowsDisabled(const TaskWindowsDisabled&) = delete;
    TaskWindowsDisabled& operator=(const TaskWindowsDisabled&) = delete;

private:
    static BOOL CALLBACK Disable(HWND window, LPARAM self) {
        if (window == Application->Handle() || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
        try {
            reinterpret_cast<TaskWindowsDisabled*>(self)->disabled_.push_back(window);
        } catch (...) {
            return FALSE;  // out of memory: leave the rest enabled rather than disabled for good
        }
        EnableWindow(window, FALSE);
        return TRUE;
    }

    HWND active_;
    HWND focus_;
    std::vector<HWND> disabled_;
};

// The messages' own words are Shift-JIS; the name in them is in the ANSI
// code page. Each part is converted from its own code page, so that the
// box reads right on every system.
std::wstring DisplayText(const Exception& error) {
    const std::optional<MessageKind> kind = error.Kind();
    if (!kind) return ToWide(error.Message());
    std::wstring text;
    messages::ForEachPiece(
        messages::TextsOf(*kind).windows, [&text](std::string_view words) { text += ToWide(words, 932); },
        [&text, &error](int) { text += ToWide(error.Subject()); });
    return text;
}

}  // namespace

TApplication* Application = &theApplication;

std::string ApplicationTitleOf(const std::string& moduleFileName) {
    const std::size_t slash = LastDelimiter("\\", moduleFileName, LeadBytes::Current());
    std::string title = moduleFileName.substr(slash == std::string::npos ? 0 : slash + 1);
    title.resize(std::min(title.size(), title.find('.')));
    if (title.size() > kMaxTitle) title.resize(kMaxTitle);
    // Lowered from the second whole character on: lowering from the second
    // byte would change the second byte of a double-byte first character.
    if (!title.empty()) CharLowerA(CharNextA(title.data()));
    return title;
}

TApplication::~TApplication() {
    forms_.clear();
    if (handle_ != nullptr) DestroyWindow(handle_);
}

void TApplication::Initialize() {
    title_ = ApplicationTitleOf(ModuleFileName());
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    // Visible but of no size: it only carries the taskbar entry.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    handle_ = CreateWindowExW(0, kWindowClass, ToWide(title_).c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                              nullptr, nullptr, windowClass.hInstance, nullptr);
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE) {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        if (TForm* form = Application->MainForm()) form->Show(SW_SHOW);
        return result;
    }
    if (message == WM_CLOSE) {
        Application->Terminate();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TApplication::Run() {
    if (mainForm_ != nullptr) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        GetStartupInfoW(&startup);
        const int command = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
        ShowWindow(handle_, SW_SHOWNOACTIVATE);
        if (command == SW_SHOWMINNOACTIVE)
            Minimize();
        else
            mainForm_->Show(command == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
    RunMessageLoop();
}

void TApplication::RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::Minimize() { ShowWindow(handle_, SW_SHOWMINNOACTIVE); }

std::wstring ErrorBoxText(const Exception& error) {
    const std::string& message = error.Message();
    std::wstring text = DisplayText(error);
    if (WithClosingPeriod(message, LeadBytes::Current()).size() > message.size()) text += L'.';
    return text;
}

void TApplication::ShowException(const Exception& error) {
    const std::wstring text = ErrorBoxText(error);
    const ErrorBoxGate::Shown shown(errorBox_);
    TaskWindowsDisabled disabled;
    MessageBoxW(handle_, text.c_str(), ToWide(title_).c_str(), MB_ICONERROR | MB_OK);
}

void TApplication::HandleException() noexcept {
    try {
        if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
        WithCaughtError([this](const Exception& error) {
            if (dynamic_cast<const EAbort*>(&error) == nullptr) ShowException(error);
        });
    } catch (...) {
        // Nothing may leave a window procedure.
    }
}
