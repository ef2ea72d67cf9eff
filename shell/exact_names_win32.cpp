// Exact ANSI file names from the command line and from drops, for Windows.
#include "exact_names_win32.h"

#include "param_str.h"
#include "wide_text_win32.h"

namespace {

// Fetches a name through both the ANSI and the wide calls and takes it as exact only if the wide
// one converts without loss to the same bytes. Otherwise the path is the converted wide name.
ExactName Compare(std::string ansi, const std::wstring& wide) {
    bool exact = false;
    std::string shown = ToAnsi(wide, &exact);
    if (exact && shown == ansi) return {std::move(ansi), true};
    return {std::move(shown), false};
}

std::wstring WideParamStr(int index) {
    // UTF-16 has no lead bytes, so the step to the next character is one unit.
    const auto tokens = SplitCommandLine(std::wstring_view(GetCommandLineW()),
                                         [](std::wstring_view, std::size_t at) { return at + 1; });
    return index > 0 && static_cast<std::size_t>(index) < tokens.size() ? tokens[static_cast<std::size_t>(index)]
                                                                        : std::wstring();
}

}  // namespace

ExactName ExactParamStr(int index) { return Compare(ParamStr(index), WideParamStr(index)); }

ExactName ExactDroppedName(HDROP drop, UINT index) {
    // The reported length leaves out the terminating null: one more is allotted for it, and the
    // resize to the copied length drops it again.
    std::string ansi(DragQueryFileA(drop, index, nullptr, 0) + 1, '\0');
    ansi.resize(DragQueryFileA(drop, index, ansi.data(), static_cast<UINT>(ansi.size())));
    std::wstring wide(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
    wide.resize(DragQueryFileW(drop, index, wide.data(), static_cast<UINT>(wide.size())));
    return Compare(std::move(ansi), wide);
}
