// The places and sizes of a form description follow the height its font
// really has: a design value is scaled by the height of "0" in the window's
// font over the design's text height.
#pragma once

#include "form_description.h"

struct DesignScale {
    int multiplier = 1;
    int divisor = 1;

    /// `value` * multiplier / divisor, rounded half away from zero as the
    /// Windows API's MulDiv rounds; -1 where that has no int result.
    int Apply(int value) const;
};

/// The scale of `form` (its "TextHeight") for a font whose "0" is
/// `textHeight` high.
DesignScale ScaleFor(const FormObject& form, int textHeight);
