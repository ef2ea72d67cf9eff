// Conversions between the system's byte code pages and UTF-16, for Windows.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring ToWide(std::string_view text, UINT codePage = CP_ACP);

/// `text` in the ANSI code page, without best-fit look-alikes: a character
/// the code page lacks becomes '?'. `exact` tells whether none was lacking.
std::string ToAnsi(std::wstring_view text, bool* exact);
