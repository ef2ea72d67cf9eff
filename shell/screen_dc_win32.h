// A device context of the screen with one font selected, for Windows.
#pragma once

#include <windows.h>

/// Selects `font` into a screen device context for measuring; both are
/// released at the end of the scope.
struct DeviceContext {
    explicit DeviceContext(HFONT font) : dc(GetDC(nullptr)), previous(SelectObject(dc, font)) {}
    ~DeviceContext() {
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
    }
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    HDC dc;
    HGDIOBJ previous;
};
