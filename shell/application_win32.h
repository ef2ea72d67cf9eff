// TApplication, for Windows: the program's hidden application window,
// which owns the forms and carries the taskbar entry, the message loop and
// the error box.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "error_box_gate.h"
#include "exceptions.h"
#include "forms_win32.h"

class TApplication {
public:
    TApplication() = default;
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    /// Derives the title and creates the application window.
    void Initialize();

    /// Creates a form of class F; the first becomes the main form. When
    /// construction fails the error leaves here and `reference` stays null.
    template <typename F>
    void CreateForm(F*& reference) {
        auto form = std::make_unique<F>(this);
        reference = form.get();
        if (mainForm_ == nullptr) mainForm_ = form.get();
        forms_.push_back(std::move(form));
    }

    /// Shows the main form as the process was told to, then runs the
    /// message loop until the quit message.
    void Run();
    /// Ends the message loop.
    void Terminate();
    void Minimize();

    /// The error box: `error`'s message, with a closing period.
    void ShowException(const Exception& error);
    /// For a catch block: shows the error being handled, unless it is an
    /// EAbort.
    void HandleException() noexcept;

    /// Up while ShowException's box is.
    const ErrorBoxGate& ErrorBox() const { return errorBox_; }

    HWND Handle() const { return handle_; }
    TForm* MainForm() const { return mainForm_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RunMessageLoop();

    std::string title_;
    HWND handle_ = nullptr;
    ErrorBoxGate errorBox_;
    TForm* mainForm_ = nullptr;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;

/// The error box's text for `error`: its message with a closing period, in
/// the box's own characters.
std::wstring ErrorBoxText(const Exception& error);

/// The application title of a program file: its name without folder and
/// extension, lowered but for its first character.
std::string ApplicationTitleOf(const std::string& moduleFileName);
