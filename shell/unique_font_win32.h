// Owning wrapper of a GDI font, for Windows.
#pragma once

#include <windows.h>

#include "unique_resource.h"

struct FontTraits {
    using Value = HFONT;
    static HFONT None() { return nullptr; }
    static bool Valid(HFONT font) { return font != nullptr; }
    static bool Close(HFONT font) { return DeleteObject(font) != 0; }
};

using UniqueFont = UniqueResource<FontTraits>;
