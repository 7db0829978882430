/*
 * Maps stored motion settings to moves and computes the source window that a moving picture shows
 * at each moment of its scene.
 */
#include "engine/motion.h"

#include <algorithm>
#include <cstdint>

namespace gf
{

Motion motionFromNumber(int number)
{
    // Accepts 1..7, Random included; zero, negatives and 8 or more hold still.
    return number > 0 && number < kMotionCount ? Motion(number) : Motion::None;
}

int boundedMotionAmount(int percent)
{
    return std::clamp(percent, kMotionAmountLeast, kMotionAmountMost);
}

Motion resolvedMotion(Motion motion, unsigned seed, Size picture)
{
    if (motion != Motion::Random)
        return motion;
    // A multiplicative hash, so that neighbouring scenes do not simply take turns.
    const std::uint32_t h = std::uint32_t(seed + 1) * 2654435761u;
    // Bit 16 of the hash picks which of the two moves; a square picture zooms.
    const bool first = ((h >> 16) & 1u) == 0;
    if (picture.height > picture.width)
        return first ? Motion::PanDown : Motion::PanUp;
    return first ? Motion::ZoomIn : Motion::ZoomOut;
}

SourceWindow motionWindow(Motion motion, int amountPercent, Size size, double progress)
{
    const double w = size.width;
    const double h = size.height;
    const double t = std::clamp(progress, 0.0, 1.0);
    // The share of the picture seen at the close end of a move.
    const double close = 1.0 / (1.0 + boundedMotionAmount(amountPercent) / 100.0);
    auto centred = [&](double share) {
        return SourceWindow{(w - w * share) / 2, (h - h * share) / 2, w * share, h * share};
    };
    SourceWindow s = centred(close);
    const double spareX = w - s.width;
    const double spareY = h - s.height;
    switch (motion) {
    case Motion::None:
    case Motion::Random:
        return SourceWindow{0, 0, w, h};
    case Motion::ZoomIn:
        return centred(1.0 + (close - 1.0) * t);
    case Motion::ZoomOut:
        return centred(close + (1.0 - close) * t);
    case Motion::PanLeft:
        // With w = 1000 and an amount of 25, the window is 800 wide, so spareX is 200 and PanLeft
        // moves x from 200 to 0; pans stay centred on the other axis.
        s.x = spareX * (1.0 - t);
        break;
    case Motion::PanRight:
        s.x = spareX * t;
        break;
    case Motion::PanUp:
        s.y = spareY * (1.0 - t);
        break;
    case Motion::PanDown:
        s.y = spareY * t;
        break;
    }
    return s;
}

} // namespace gf
