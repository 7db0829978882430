// The clip-shape styles built from rounded rectangles and triangles, the crossed bars of style
// 99 and the random squares; the bars, shred and speckle styles are templates in stylesteps.h.

#include "engine/regionshapes.h"
#include "engine/stylesteps.h"

namespace gf::steps
{

void curvedRevealFromLeft(StyleFrame& f)
{
    // The left edge is far off-screen and the right edge is at 2x, so the shape grows from the
    // left as x grows. Rows reach 5 pixels past the top and bottom.
    addRoundRect(f.region, -2 * f.W, -5, 2 * f.x, f.H + 5, 2 * f.W, 2 * f.W);
}

void curvedRevealFromRight(StyleFrame& f)
{
    addRoundRect(f.region, f.W - 2 * f.x, -5, 3 * f.W, f.H + 5, 2 * f.W, 2 * f.W);
}

void curvedRevealFromTop(StyleFrame& f)
{
    addRoundRect(f.region, -5, -2 * f.H, f.W + 5, 2 * f.y, 2 * f.H, 2 * f.H);
}

void curvedRevealFromBottom(StyleFrame& f)
{
    addRoundRect(f.region, -5, f.H - 2 * f.y, f.W + 5, 3 * f.H, 2 * f.H, 2 * f.H);
}

void curvedRevealFromTopLeft(StyleFrame& f)
{
    addRoundRect(f.region, -2 * f.W, -2 * f.H, 2 * f.x, 2 * f.y, 2 * f.W, 2 * f.H);
}

void curvedRevealFromTopRight(StyleFrame& f)
{
    addRoundRect(f.region, f.W - 2 * f.x, -2 * f.H, 3 * f.W, 2 * f.y, 2 * f.W, 2 * f.H);
}

void curvedRevealFromBottomLeft(StyleFrame& f)
{
    addRoundRect(f.region, -2 * f.W, f.H - 2 * f.y, 2 * f.x, 3 * f.H, 2 * f.W, 2 * f.H);
}

void curvedRevealFromBottomRight(StyleFrame& f)
{
    // Unlike the other three corners, this one's ellipse is 2H x 2H, not 2W x 2H.
    addRoundRect(f.region, f.W - 2 * f.x, f.H - 2 * f.y, 3 * f.W, 3 * f.H, 2 * f.H, 2 * f.H);
}

void circularRevealFromCentre(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    // A box centred on the frame, x each side and y up and down, with corner radii 9/5 of those.
    // Example: W=640, H=480, x=100, y=75 gives [220, 420) x [165, 315) with corners 180 x 135.
    addRoundRect(f.region, W / 2 - x, H / 2 - y, W / 2 + x, H / 2 + y, (9 * x) / 5, (9 * y) / 5);
}

void circularRevealToCentre(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    f.region.fill();
    // Reset clears whatever an earlier step left in the scratch region.
    f.scratch.reset(W, H);
    addRoundRect(f.scratch, x - W / 2, y - H / 2, (3 * W) / 2 - x, (3 * H) / 2 - y,
                 (9 * (W - x)) / 5, (9 * (H - y)) / 5);
    // The scratch shape lies within the filled frame, so XOR leaves the frame minus it, a hole
    // that shrinks towards the centre as x grows.
    f.region.exclusiveOr(f.scratch);
}

void crissCrossFromBottomLeftTopRight(StyleFrame& f)
{
    buildBars(f.region, f.W, f.H, 2 * f.x, 2 * f.y, 1, 1, f.k);
    f.scratch.reset(f.W, f.H);
    buildBars(f.scratch, f.W, f.H, 2 * f.x, 2 * f.y, 2, 2, f.k);
    // Leaves only the pixels that lie in both bar sets.
    f.region.intersect(f.scratch);
}

void revealDiagonalFromTopLeft(StyleFrame& f)
{
    // A right triangle in the corner with legs of 2x along the top and 2y down the left edge.
    addTriangle(f.region, 0, 0, 2 * f.x, 0, 0, 2 * f.y);
}

void revealDiagonalFromTopRight(StyleFrame& f)
{
    addTriangle(f.region, f.W, 0, f.W - 2 * f.x, 0, f.W, 2 * f.y);
}

void revealDiagonalFromBottomLeft(StyleFrame& f)
{
    addTriangle(f.region, 0, f.H, 2 * f.x, f.H, 0, f.H - 2 * f.y);
}

void revealDiagonalFromBottomRight(StyleFrame& f)
{
    addTriangle(f.region, f.W, f.H, f.W - 2 * f.x, f.H, f.W, f.H - 2 * f.y);
}

void diagonalSweepAnticlockwise(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x;
    // One triangle stands on the left edge and grows x along the bottom, the other on the right
    // edge and grows x along the top.
    addTriangle(f.region, 0, H, 0, 0, x, H);
    addTriangle(f.region, W, H, W, 0, W - x, 0);
}

void diagonalSweepClockwise(StyleFrame& f)
{
    const int W = f.W, H = f.H, y = f.y;
    addTriangle(f.region, W, 0, 0, 0, W, y);
    addTriangle(f.region, W, H, 0, H, 0, H - y);
}

void starburstClockwise(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    const int cx = W / 2, cy = H / 2;
    addTriangle(f.region, cx, cy, 0, H, 0, H - y);
    addTriangle(f.region, 0, 0, x, 0, cx, cy);
    addTriangle(f.region, W - x, H, cx, cy, W, H);
    addTriangle(f.region, cx, cy, W, 0, W, y);
}

void triangularShred(StyleFrame& f)
{
    const int W = f.W, H = f.H;
    // Each triangle is t wide and u tall, u scaling t by H/W to the frame's proportions. Example:
    // W=640, H=480, x=200 gives t=40 and u=30. One triangle starts at the corner of each of the 10
    // x 10 grid cells.
    const int t = f.x / 5;
    const int u = muldiv(t, H, W);
    for (int g = 0; g <= 9; ++g) {
        for (int i = 0; i <= 9; ++i) {
            const int cx = (W * i) / 10;
            const int cy = (H * g) / 10;
            addTriangle(f.region, cx, cy, cx + t, cy, cx, cy + u);
        }
    }
}

void randomSquares(StyleFrame& f)
{
    // The squares come from f.p and the shared f.rng, so the draws made here depend on the
    // generator's state.
    buildRandomSquares(f.region, f.W, f.H, f.p, f.rng);
}

} // namespace gf::steps
