// Code page conversions, for Windows.
#include "wide_text_win32.h"

// Converts by asking the system for the length first and then filling a string of that size.
// ToAnsi sends its result back through ToWide to find out whether anything was lost.
std::wstring ToWide(std::string_view text, UINT codePage) {
    // A length of zero makes the conversion call fail, so empty text returns before it.
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string ToAnsi(std::wstring_view text, bool* exact) {
    std::string ansi;
    if (!text.empty()) {
        // With the length passed, no terminating null is counted or written.
        const int size = static_cast<int>(text.size());
        ansi.resize(static_cast<std::size_t>(
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, "?", nullptr)));
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, ansi.data(), static_cast<int>(ansi.size()),
                            "?", nullptr);
    }
    // The round trip tells, whatever the converter did with look-alikes.
    if (exact != nullptr) *exact = ToWide(ansi) == text;
    return ansi;
}
