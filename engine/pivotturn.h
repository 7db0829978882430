#pragma once

#include "engine/clipregion.h"

namespace gf
{

// The turn of the pivot styles (119 to 122) at one moment: the new image turned about a point
// (cx, cy) just beyond a corner of the W x H frame by θ = (100 - p) * π / 200. Frame pixel
// (f, i) takes the image's pixel (cx + nearest(dx cos θ - dy sin θ), cy + nearest(dx sin θ +
// dy cos θ)) with dx = f - cx, dy = i - cy (nearest: halves to even), where that lies inside
// the image; elsewhere the frame shows the old image.
struct PivotTurn {
    int W = 0;
    int H = 0;
    int cx = 0;
    int cy = 0;
    double theta = 0;
    double c = 1; // cos θ
    double s = 0; // sin θ
};

// The turn of a pivot style at progress p (0 to 100); false for a style that is not a pivot.
bool pivotTurnOf(int style, int W, int H, int p, PivotTurn& turn);

// Nearest integer, halves to even (the rounding of the floating-point unit), for |v| < 2^51.
inline int nearestEven(double v)
{
    // Adding and taking away 1.5 * 2^52 leaves v rounded to an integer in the rounding mode of
    // the processor, which is to nearest, ties to even (exact IEEE arithmetic, no fast-math).
    constexpr double kShift = 6755399441055744.0;
    return int((v + kShift) - kShift);
}

// The columns [lo, hi) of frame row `row` that take a pixel of the image (lo == hi for none):
// both coordinates of the pixel taken grow with the column, so they are one run.
void pivotRowSpan(const PivotTurn& turn, int row, int& lo, int& hi);

// Adds to `region` (W x H) every pixel of the image that the frame takes, and a few pixels
// around them.
void addPivotReads(const PivotTurn& turn, ClipRegion& region);

} // namespace gf
