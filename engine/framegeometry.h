#pragma once

#include "engine/geometry.h"

namespace gf
{

// a * b / c rounded to the nearest integer, halves away from zero, without intermediate
// overflow. A zero divisor gives -1.
int muldiv(int a, int b, int c);

// How far a transition has come, in pixels: x across, y down, k the snap distance of the bar
// styles. x : y keeps the picture's aspect ratio; the longer side is computed first.
struct ProgressExtents {
    int x = 0;
    int y = 0;
    int k = 0;
};
ProgressExtents progressExtents(int width, int height, int progress, int step);

} // namespace gf
