// Forms and labels built from form descriptions, for Windows.
#include "forms_win32.h"

#include "application_win32.h"
#include "exceptions.h"
#include "form_font_win32.h"
#include "screen_dc_win32.h"
#include "wide_text_win32.h"

namespace {

// Turns a form description held as a program resource into a window with label children. The TForm
// constructor parses the text, creates the font, derives the scale from that font, then creates
// the window and its labels, each step using results of those before. The form owns the font its
// windows draw with, and Release takes labels, window and font down in that order. Messages reach
// Dispatch through WindowProc, which finds the form by the pointer stored in the window's user
// data.
std::string LoadDescription(const char* resourceName) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceA(module, resourceName, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) throw FormDescriptionError(std::string("no resource ") + resourceName);
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

// Places and sizes follow the height the font really has on this screen.
DesignScale TextScale(const FormObject& form, HFONT font) {
    DeviceContext context(font);
    SIZE size{};
    GetTextExtentPoint32W(context.dc, L"0", 1, &size);
    return ScaleFor(form, size.cy);
}

DWORD FormStyle(const FormObject& form) {
    DWORD style = WS_CAPTION | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (form.Value("BorderStyle") == "bsSizeable") style |= WS_THICKFRAME;
    for (const std::string& icon : form.Members("BorderIcons")) {
        if (icon == "biSystemMenu") style |= WS_SYSMENU;
        if (icon == "biMinimize") style |= WS_MINIMIZEBOX;
        if (icon == "biMaximize") style |= WS_MAXIMIZEBOX;
    }
    return style;
}

void RegisterFormClass(const std::wstring& name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A class of this name may be registered already by an earlier form; registering it again
    // would fail.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    // Messages sent while the window is being created go to the default procedure, since
    // CreateWindowFor can store the form and install WindowProc only afterwards.
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name.c_str();
    RegisterClassExW(&windowClass);
}

}  // namespace

TLabel::TLabel(HWND parent, const FormObject& description, HFONT font, const DesignScale& scale)
    : name_(description.name) {
    handle_ =
        CreateWindowExW(0, L"STATIC", ToWide(description.Value("Caption"), CP_UTF8).c_str(),
                        WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, scale.Apply(description.Int("Left")),
                        scale.Apply(description.Int("Top")), scale.Apply(description.Int("Width")),
                        scale.Apply(description.Int("Height")), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (handle_ == nullptr) throw Exception(MessageKind::WindowCreate, name_);
    // Set before AdjustBounds, which asks the window for its font to measure with.
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    AdjustBounds();
}

// The new caption is read in the ANSI code page, unlike the description's UTF-8 one; the label
// then takes the size of the new text.
void TLabel::SetCaption(const std::string& caption) {
    SetWindowTextW(handle_, ToWide(caption).c_str());
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    const int length = GetWindowTextLengthW(handle_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(handle_, text.data(), length + 1);
    DeviceContext context(reinterpret_cast<HFONT>(SendMessageW(handle_, WM_GETFONT, 0, 0)));
    // An empty caption is measured as one space, so the label keeps the height of a line.
    RECT bounds{};
    // Measured as drawn: an accelerator ampersand takes no room.
    DrawTextW(context.dc, length > 0 ? text.c_str() : L" ", length > 0 ? length : 1, &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    SetWindowPos(handle_, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TForm::TForm(TApplication* owner, const char* resourceName) : owner_(owner) {
    try {
        const FormObject form = ParseFormDescription(LoadDescription(resourceName));
        // Held in font_ at once, so that Release frees it when a later step throws.
        font_ = UniqueFont(CreateFormFont(form));
        const DesignScale scale = TextScale(form, font_.Get());
        CreateWindowFor(form, scale);
        for (const FormObject& child : form.children)
            if (child.className == "TLabel")
                labels_.push_back(std::make_unique<TLabel>(handle_, child, font_.Get(), scale));
    } catch (...) {
        // No destructor runs for a form whose construction failed.
        Release();
        throw;
    }
}

void TForm::CreateWindowFor(const FormObject& form, const DesignScale& scale) {
    const std::wstring className = ToWide(form.className, CP_UTF8);
    RegisterFormClass(className);
    const DWORD style = FormStyle(form);
    // The description gives the inner size, and AdjustWindowRectEx grows it by frame and caption.
    // With 300 inside and a frame of 8 on each side, left is -8 and right 308, hence 316 as the
    // difference.
    RECT bounds{0, 0, scale.Apply(form.Int("ClientWidth")), scale.Apply(form.Int("ClientHeight"))};
    AdjustWindowRectEx(&bounds, style, FALSE, 0);
    handle_ = CreateWindowExW(0, className.c_str(), ToWide(form.Value("Caption"), CP_UTF8).c_str(), style,
                              form.Int("Left"), form.Int("Top"), bounds.right - bounds.left, bounds.bottom - bounds.top,
                              owner_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (handle_ == nullptr) throw Exception(MessageKind::WindowCreate, form.name);
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
}

TForm::~TForm() { Release(); }

void TForm::Release() noexcept {
    labels_.clear();
    if (handle_ != nullptr) {
        // Cleared first, so that messages sent by DestroyWindow go to DefWindowProcW and not to a
        // form being taken apart.
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
    // Last, because the windows are set to draw with this font until they are destroyed.
    font_.Reset();
}

// Gives the first label of that name, still owned by the form; a missing one throws, so the result
// is never null.
TLabel* TForm::FindLabel(const std::string& name) const {
    for (const auto& label : labels_)
        if (label->Name() == name) return label.get();
    throw FormDescriptionError("no label " + name);
}

void TForm::Show(int command) {
    ShowWindow(handle_, command);
    UpdateWindow(handle_);
}

LRESULT TForm::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLORSTATIC: {
            // Labels are opaque, in the form's colour.
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_CLOSE:
            if (owner_->MainForm() == this) owner_->Terminate();
            // Closing only hides the window; it is destroyed with the form.
            ShowWindow(handle_, SW_HIDE);
            return 0;
        // Windows uses the low four bits of the command itself, so they are masked off: 0xF022
        // still compares equal to SC_MINIMIZE, 0xF020.
        case WM_SYSCOMMAND:
            // Minimising the main form minimises the whole application.
            if ((wParam & 0xFFF0) == SC_MINIMIZE && owner_->MainForm() == this) {
                // The application window owns the forms, and Windows hides owned windows when
                // their owner is minimised. Returning 0 keeps the form itself from being minimised
                // too.
                owner_->Minimize();
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return form->Dispatch(message, wParam, lParam);
    } catch (...) {
        // No exception may unwind into the system code that called this procedure, so it is handed
        // over here, while the catch block still holds it.
        Application->HandleException();
        return 0;
    }
}
