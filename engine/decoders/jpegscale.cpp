#include "engine/decoders/jpegscale.h"

#include <cstdint>

namespace gf
{

int jpegScaledLength(int length, int numerator)
{
    return static_cast<int>((static_cast<std::int64_t>(length) * numerator + 7) / 8);
}

int jpegScaleNumerator(int fullWidth, int fullHeight, int boxWidth, int boxHeight)
{
    if (fullWidth <= 0 || fullHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return 8;
    // The fitted size, rounded up so that the reduced picture is at least as large.
    const std::int64_t w = fullWidth, h = fullHeight;
    std::int64_t fitWidth, fitHeight;
    if (w * boxHeight > h * boxWidth) { // wider than the box
        fitWidth = boxWidth;
        fitHeight = (h * boxWidth + w - 1) / w;
    } else {
        fitHeight = boxHeight;
        fitWidth = (w * boxHeight + h - 1) / h;
    }
    for (int m = 1; m < 8; ++m) {
        if (jpegScaledLength(fullWidth, m) >= fitWidth &&
            jpegScaledLength(fullHeight, m) >= fitHeight)
            return m;
    }
    return 8;
}

} // namespace gf
