// The font a form draws its text in, for Windows.
#pragma once

#include <windows.h>

#include "form_description.h"

/// The form's designed font, its height scaled to the screen's pixels per
/// inch. Where the font the system gives for that face and charset lacks
/// glyphs for the labels' captions or for "0", the same face with
/// DEFAULT_CHARSET, else the system's message font, at that height.
/// The caller deletes it.
HFONT CreateFormFont(const FormObject& form);
