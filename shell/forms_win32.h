// The window classes of the class library, for Windows: TForm, a top-level
// window built from a form description resource, and TLabel, a line of
// text on it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "design_scale.h"
#include "form_description.h"
#include "unique_font_win32.h"

class TApplication;

class TLabel {
public:
    TLabel(HWND parent, const FormObject& description, HFONT font, const DesignScale& scale);
    TLabel(const TLabel&) = delete;
    TLabel& operator=(const TLabel&) = delete;

    const std::string& Name() const { return name_; }
    /// Shows `caption` (ANSI code page); an ampersand underlines the next
    /// character, two show one. The label takes the size of its text.
    void SetCaption(const std::string& caption);

private:
    void AdjustBounds();

    std::string name_;
    HWND handle_ = nullptr;  // a child: destroyed with its form
};

class TForm {
public:
    /// Builds the window described by the RCDATA resource `resourceName`,
    /// owned by the application's window; it stays hidden until shown.
    TForm(TApplication* owner, const char* resourceName);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const { return handle_; }
    TLabel* FindLabel(const std::string& name) const;
    void Show(int command);

protected:
    /// Handles one message; exceptions are caught by the window procedure.
    virtual LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateWindowFor(const FormObject& form, const DesignScale& scale);
    /// Destroys the window and its font.
    void Release() noexcept;

    TApplication* owner_;
    HWND handle_ = nullptr;
    UniqueFont font_;
    std::vector<std::unique_ptr<TLabel>> labels_;
};
