/*
 * Integer arithmetic for transitions: muldiv scales with rounding done in 64 bits, and
 * progressExtents uses it to turn a progress percentage into pixel extents along a picture's
 * sides.
 */
#include "engine/framegeometry.h"

#include <algorithm>
#include <cstdint>

namespace gf
{

int muldiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t n = std::int64_t(a) * b;
    const bool negative = (n < 0) != (c < 0);
    const std::int64_t an = n < 0 ? -n : n;
    const std::int64_t ac = c < 0 ? -std::int64_t(c) : c;
    // Rounds halves away from zero: 7*1/2 gives (14+2)/4 = 4, and -7*1/2 gives -4.
    const std::int64_t q = (2 * an + ac) / (2 * ac);
    return int(negative ? -q : q);
}

ProgressExtents progressExtents(int width, int height, int progress, int step)
{
    ProgressExtents e;
    if (height > width) {
        e.y = muldiv(height, progress, 100);
        e.x = muldiv(e.y, width, height);
        e.k = muldiv(height, step, 90);
    } else {
        e.x = muldiv(width, progress, 100);
        e.y = muldiv(e.x, height, width);
        e.k = muldiv(width, step, 90);
    }
    return e;
}

} // namespace gf
