// Device contexts of the screen, for Windows: one to ask the screen, one
// with a font selected for measuring.
#pragma once

#include <windows.h>

/// The screen's device context, released at the end of the scope.
struct ScreenDc {
    ScreenDc() : dc(GetDC(nullptr)) {}
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC dc;
};

/// The screen's pixels per inch, vertically.
inline int ScreenPixelsPerInch() { return GetDeviceCaps(ScreenDc().dc, LOGPIXELSY); }

/// Selects `font` into a screen device context for measuring; both are
/// released at the end of the scope.
struct DeviceContext {
    explicit DeviceContext(HFONT font) : dc(screen.dc), previous(SelectObject(dc, font)) {}
    ~DeviceContext() { SelectObject(dc, previous); }
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    ScreenDc screen;
    HDC dc;
    HGDIOBJ previous;
};
