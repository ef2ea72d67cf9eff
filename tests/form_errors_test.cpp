// A window that cannot be made reaches the error box with a message that
// says why, never an empty one: a description that cannot be read or is
// missing, a window the system does not create.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "application_win32.h"
#include "caught_error.h"
#include "wide_text_win32.h"

namespace {

// Refuses every window this thread would create, as a system out of window
// handles does: a CBT hook that answers the creation with "no".
class NoWindows {
public:
    NoWindows() : hook_(SetWindowsHookExW(WH_CBT, &Refuse, nullptr, GetCurrentThreadId())) {}
    ~NoWindows() {
        if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    }
    NoWindows(const NoWindows&) = delete;
    NoWindows& operator=(const NoWindows&) = delete;
    bool Active() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_;
};

// The box's text for the error a form of `resourceName` raises; empty when
// it raised none.
std::wstring BoxTextOfForm(const char* resourceName, bool refuseWindows) {
    std::wstring text;
    try {
        std::optional<NoWindows> refused;
        if (refuseWindows) {
            refused.emplace();
            if (!refused->Active()) return L"<no hook>";
        }
        TForm form(Application, resourceName);
    } catch (...) {
        WithCaughtError([&text](const Exception& error) { text = ErrorBoxText(error); });
    }
    return text;
}

TEST(FormErrorsTest, EachFailureShowsItsMessage) {
    struct Case {
        const char* resource;
        bool refuseWindows;
        const char* expected;  // UTF-8; no period is added after ')', as after any character below one
    };
    const Case cases[] = {
        {"NOSUCHFORM", false, "フォーム記述を読み込めません (no resource NOSUCHFORM)"},
        {"BROKENFORM", false, "フォーム記述を読み込めません (line 2: unterminated string)"},
        {"NOWINDOW", true, "ウィンドウ Form1 を作成できません."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxTextOfForm(c.resource, c.refuseWindows), ToWide(c.expected, CP_UTF8)) << c.resource;
}

}  // namespace
