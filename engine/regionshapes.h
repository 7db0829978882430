#pragma once

#include "engine/clipregion.h"

namespace gf
{

// Union with the rounded rectangle of columns [l, r) and rows [t, b) whose corners are cut by
// quarters of an ellipse ew x eh. As with a platform rounded-rectangle region, the ellipse is
// clamped to the rectangle (ew to r - l, eh to b - t). A pixel belongs to the shape when its
// centre lies inside or on the ellipse quarter of its corner; an ellipse narrower or lower than
// one pixel leaves a plain rectangle.
void addRoundRect(ClipRegion& region, int l, int t, int r, int b, int ew, int eh);

// Union with the triangle (x1, y1), (x2, y2), (x3, y3), filled by winding (for a triangle, its
// inside): a pixel belongs to it when its centre lies inside, or on a left edge of a row's span.
void addTriangle(ClipRegion& region, int x1, int y1, int x2, int y2, int x3, int y3);

} // namespace gf
