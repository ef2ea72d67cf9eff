// Owning wrapper of a kernel handle, for Windows.
#pragma once

#include <windows.h>

#include "unique_resource.h"

struct HandleTraits {
    using Value = HANDLE;
    static HANDLE None() { return nullptr; }
    static bool Valid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static bool Close(HANDLE handle) { return CloseHandle(handle) != 0; }
};

using UniqueHandle = UniqueResource<HandleTraits>;
