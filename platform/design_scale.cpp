// Scaling a form's design units to the font it really gets.
#include "design_scale.h"

#include <climits>

// Multiplies in 64 bits, where the product of two ints cannot overflow, then divides with halves
// rounded away from zero.
int DesignScale::Apply(int value) const {
    if (divisor == 0) return -1;
    long long product = static_cast<long long>(value) * multiplier;
    long long by = divisor;
    if (by < 0) {
        product = -product;
        by = -by;
    }
    // Division truncates toward zero, so half the divisor goes in first: 5 * 3 / 2 becomes (15 +
    // 1) / 2 = 8, and -5 gives -8.
    const long long scaled = (product >= 0 ? product + by / 2 : product - by / 2) / by;
    return scaled > INT_MAX || scaled < -INT_MAX ? -1 : static_cast<int>(scaled);
}

DesignScale ScaleFor(const FormObject& form, int textHeight) { return {textHeight, form.Int("TextHeight")}; }
