// The rectangle-copy styles 1 to 57: each sets the final copy (source S of the new image,
// destination D of the frame) and may make extra copies first.

#include "engine/stylesteps.h"

namespace gf::steps
{

namespace
{

// Width of the rolled strip of the unroll styles for extent e of a side of length n: it grows
// with the revealed part, stays a tenth of the side, and shrinks to nothing at the end.
int rollWidth(int e, int n)
{
    // With n 1000, the width is e/2 up to e 199 (width 99), stays 100 from e 200 to 800, then is
    // (n - e)/2 down to 0 at e 1000.
    if (e < n / 5)
        return e / 2;
    if (n - e < n / 5)
        return (n - e) / 2;
    return n / 10;
}

} // namespace

// clang-format off
void expandFromRight(StyleFrame& f) { f.finalCopy(f.all(), f.cols(f.W - f.x, f.W)); }
// The whole source is scaled into columns 0..x.
void expandFromLeft(StyleFrame& f) { f.finalCopy(f.all(), f.cols(0, f.x)); }
// The destination keeps width W and only moves: W 800 and x 200 give columns 600..1400, so source
// columns 0..199 reach 600..799.
void slideInFromRight(StyleFrame& f) { f.finalCopy(f.all(), f.cols(f.W - f.x, 2 * f.W - f.x)); }
void slideInFromLeft(StyleFrame& f) { f.finalCopy(f.all(), f.cols(f.x - f.W, f.x)); }
// Source and destination are the same box, so the part is copied unscaled in place.
void revealFromLeft(StyleFrame& f) { f.finalCopy(f.cols(0, f.x), f.cols(0, f.x)); }
void revealFromRight(StyleFrame& f) { f.finalCopy(f.cols(f.W - f.x, f.W), f.cols(f.W - f.x, f.W)); }
// Source columns 0..x are stretched over 0..2W - x: at x 1 that is nearly twice W, and at x W it
// is exactly W.
void expandInFromRight(StyleFrame& f) { f.finalCopy(f.cols(0, f.x), f.cols(0, 2 * f.W - f.x)); }
// This mirrors expandInFromRight: source columns W - x..W go over x - W..W.
void expandInFromLeft(StyleFrame& f) { f.finalCopy(f.cols(f.W - f.x, f.W), f.cols(f.x - f.W, f.W)); }
// clang-format on

void expandInToMiddle(StyleFrame& f)
{
    const int W = f.W, x = f.x;
    // The centred source band goes over x - W..2W - x, which is three widths at x 0 and exactly
    // 0..W at x W.
    f.finalCopy(f.cols((W - x) / 2, (W + x) / 2), f.cols(x - W, 2 * W - x));
}

void expandOutFromMiddle(StyleFrame& f)
{
    const int W = f.W, x = f.x;
    f.finalCopy(f.all(), f.cols((W - x) / 2, (W + x) / 2));
}

void revealOutFromMiddle(StyleFrame& f)
{
    const Box band = f.cols((f.W - f.x) / 2, (f.W + f.x) / 2);
    f.finalCopy(band, band);
}

void revealInFromSides(StyleFrame& f)
{
    const int W = f.W, x = f.x;
    // Each half reaches one column past x/2, so at x W they overlap: with W 801 the left takes
    // 0..401 and the right 400..801.
    f.copy(f.cols(0, x / 2 + 1), f.cols(0, x / 2 + 1));
    f.finalCopy(f.cols(W - x / 2 - 1, W), f.cols(W - x / 2 - 1, W));
}

void expandInFromSides(StyleFrame& f)
{
    const int W = f.W, x = f.x;
    // Each source half (0..W/2 + 1 and W/2..W) is squeezed into a side band one column past x/2
    // wide.
    f.copy(f.cols(0, W / 2 + 1), f.cols(0, x / 2 + 1));
    f.finalCopy(f.cols(W / 2, W), f.cols(W - x / 2 - 1, W));
}

void unrollFromLeft(StyleFrame& f)
{
    const int x = f.x, r = rollWidth(f.x, f.W);
    // A strip of r columns just past x takes the r source columns beyond it, before the final copy
    // of 0..x. At both ends rollWidth shrinks the strip to nothing.
    f.mirroredCopy(f.cols(x + r, x + 2 * r), f.cols(x, x + r), true);
    f.finalCopy(f.cols(0, x), f.cols(0, x));
}

void unrollFromRight(StyleFrame& f)
{
    const int W = f.W, x = f.x, r = rollWidth(f.x, f.W);
    f.mirroredCopy(f.cols(W - x - 2 * r, W - x - r), f.cols(W - x - r, W - x), true);
    f.finalCopy(f.cols(W - x, W), f.cols(W - x, W));
}

void buildUpFromRight(StyleFrame& f)
{
    const int W = f.W, x = f.x;
    f.copy(f.cols(0, x), f.cols(0, x));
    // The W/20 source columns after x are stretched over all columns right of x: W 800 and x 200
    // spread 40 columns over 600.
    f.finalCopy(f.cols(x, x + W / 20), f.cols(x, W));
}

void buildUpFromLeft(StyleFrame& f)
{
    const int W = f.W, x = f.x;
    f.copy(f.cols(W - x, W), f.cols(W - x, W));
    // The same stretch is made leftward: the W/20 source columns before W - x cover 0..W - x.
    f.finalCopy(f.cols(W - x - W / 20, W - x), f.cols(0, W - x));
}

// clang-format off
void expandFromBottom(StyleFrame& f) { f.finalCopy(f.all(), f.rows(f.H - f.y, f.H)); }
void expandFromTop(StyleFrame& f) { f.finalCopy(f.all(), f.rows(0, f.y)); }
void slideInFromBottom(StyleFrame& f) { f.finalCopy(f.all(), f.rows(f.H - f.y, 2 * f.H - f.y)); }
void slideInFromTop(StyleFrame& f) { f.finalCopy(f.all(), f.rows(f.y - f.H, f.y)); }
void revealFromTop(StyleFrame& f) { f.finalCopy(f.rows(0, f.y), f.rows(0, f.y)); }
void revealFromBottom(StyleFrame& f) { f.finalCopy(f.rows(f.H - f.y, f.H), f.rows(f.H - f.y, f.H)); }
void expandInFromBottom(StyleFrame& f) { f.finalCopy(f.rows(0, f.y), f.rows(0, 2 * f.H - f.y)); }
void expandInFromTop(StyleFrame& f) { f.finalCopy(f.rows(f.H - f.y, f.H), f.rows(f.y - f.H, f.H)); }
// clang-format on

void expandInToMiddleHoriz(StyleFrame& f)
{
    const int H = f.H, y = f.y;
    // This is the row form of expandInToMiddle, three heights at y 0 and exactly 0..H at y H.
    f.finalCopy(f.rows((H - y) / 2, (H + y) / 2), f.rows(y - H, 2 * H - y));
}

void expandOutFromMiddleHoriz(StyleFrame& f)
{
    const int H = f.H, y = f.y;
    f.finalCopy(f.all(), f.rows((H - y) / 2, (H + y) / 2));
}

void revealFromMiddleHoriz(StyleFrame& f)
{
    const Box band = f.rows((f.H - f.y) / 2, (f.H + f.y) / 2);
    f.finalCopy(band, band);
}

void slideInFromTopBottom(StyleFrame& f)
{
    const int H = f.H, y = f.y;
    f.copy(f.rows(0, y / 2 + 1), f.rows(0, y / 2 + 1));
    // The two bands reach one row past y/2 each, so at y H they overlap rather than leave a gap.
    f.finalCopy(f.rows(H - y / 2 - 1, H), f.rows(H - y / 2 - 1, H));
}

void expandInFromTopBottom(StyleFrame& f)
{
    const int H = f.H, y = f.y;
    f.copy(f.rows(0, H / 2 + 1), f.rows(0, y / 2 + 1));
    f.finalCopy(f.rows(H / 2, H), f.rows(H - y / 2 - 1, H));
}

void unrollFromTop(StyleFrame& f)
{
    const int y = f.y, r = rollWidth(f.y, f.H);
    // rollWidth takes y and H here, so the strip follows the rows, and the copy's last argument is
    // false where the column forms pass true.
    f.mirroredCopy(f.rows(y + r, y + 2 * r), f.rows(y, y + r), false);
    f.finalCopy(f.rows(0, y), f.rows(0, y));
}

void unrollFromBottom(StyleFrame& f)
{
    const int H = f.H, y = f.y, r = rollWidth(f.y, f.H);
    f.mirroredCopy(f.rows(H - y - 2 * r, H - y - r), f.rows(H - y - r, H - y), false);
    f.finalCopy(f.rows(H - y, H), f.rows(H - y, H));
}

void buildUpFromBottom(StyleFrame& f)
{
    const int H = f.H, y = f.y;
    f.copy(f.rows(0, y), f.rows(0, y));
    // The H/20 source rows after y fill every row from y to H.
    f.finalCopy(f.rows(y, y + H / 20), f.rows(y, H));
}

void buildUpFromTop(StyleFrame& f)
{
    const int H = f.H, y = f.y;
    f.copy(f.rows(H - y, H), f.rows(H - y, H));
    f.finalCopy(f.rows(H - y - H / 20, H - y), f.rows(0, H - y));
}

void expandFromBottomRight(StyleFrame& f)
{
    f.finalCopy(f.all(), f.area(f.W - f.x, f.W, f.H - f.y, f.H));
}

void expandFromTopRight(StyleFrame& f)
{
    f.finalCopy(f.all(), f.area(f.W - f.x, f.W, 0, f.y));
}
void expandFromTopLeft(StyleFrame& f)
{
    f.finalCopy(f.all(), f.area(0, f.x, 0, f.y));
}
void expandFromBottomLeft(StyleFrame& f)
{
    f.finalCopy(f.all(), f.area(0, f.x, f.H - f.y, f.H));
}

void slideInFromBottomRight(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    // Both axes slide: W 800, H 600, x 200 and y 150 put the full source at columns 600..1400 by
    // rows 450..1050.
    f.finalCopy(f.all(), f.area(W - x, 2 * W - x, H - y, 2 * H - y));
}

void slideInFromTopRight(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    f.finalCopy(f.all(), f.area(W - x, 2 * W - x, y - H, y));
}

void slideInFromTopLeft(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    f.finalCopy(f.all(), f.area(x - W, x, y - H, y));
}

void slideInFromBottomLeft(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    f.finalCopy(f.all(), f.area(x - W, x, H - y, 2 * H - y));
}

void revealFromTopLeft(StyleFrame& f)
{
    const Box b = f.area(0, f.x, 0, f.y);
    f.finalCopy(b, b);
}

void revealFromBottomLeft(StyleFrame& f)
{
    const Box b = f.area(0, f.x, f.H - f.y, f.H);
    f.finalCopy(b, b);
}

void revealFromBottomRight(StyleFrame& f)
{
    const Box b = f.area(f.W - f.x, f.W, f.H - f.y, f.H);
    f.finalCopy(b, b);
}

void revealFromTopRight(StyleFrame& f)
{
    const Box b = f.area(f.W - f.x, f.W, 0, f.y);
    f.finalCopy(b, b);
}

void appearAndContractToTopLeft(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    // The source box x by y goes over 0..2W - x by 0..2H - y, which is twice W by H at the start
    // and exactly W by H at the end.
    f.finalCopy(f.area(0, x, 0, y), f.area(0, 2 * W - x, 0, 2 * H - y));
}

void appearAndContractToBottomLeft(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    f.finalCopy(f.area(0, x, H - y, H), f.area(0, 2 * W - x, y - H, H));
}

void appearAndContractToBottomRight(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    // The destination's far corner stays at W, H while its near corner moves from -W, -H toward 0,
    // 0.
    f.finalCopy(f.area(W - x, W, H - y, H), f.area(x - W, W, y - H, H));
}

void appearAndContractToTopRight(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    f.finalCopy(f.area(W - x, W, 0, y), f.area(x - W, W, 0, 2 * H - y));
}

void appearAndContractToMiddle(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    // The centred source box goes over x - W..2W - x by y - H..2H - y, which contracts to 0..W by
    // 0..H as x and y reach W and H.
    f.finalCopy(f.area((W - x) / 2, (W + x) / 2, (H - y) / 2, (H + y) / 2),
                f.area(x - W, 2 * W - x, y - H, 2 * H - y));
}

void expandOutFromCentre(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    f.finalCopy(f.all(), f.area((W - x) / 2, (W + x) / 2, (H - y) / 2, (H + y) / 2));
}

void revealOutFromCentre(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    const Box b = f.area((W - x) / 2, (W + x) / 2, (H - y) / 2, (H + y) / 2);
    f.finalCopy(b, b);
}

void revealInToCentre(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    // Four in-place copies are made: top and bottom bands y/2 rows deep, then left and right bands
    // x/2 columns wide, the last one as the final copy.
    f.copy(f.rows(0, y / 2), f.rows(0, y / 2));
    f.copy(f.rows(H - y / 2, H), f.rows(H - y / 2, H));
    f.copy(f.cols(0, x / 2), f.cols(0, x / 2));
    f.finalCopy(f.cols(W - x / 2, W), f.cols(W - x / 2, W));
}

void quartersRevealInToMiddle(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    // Each corner reaches one past x/2 and y/2, so at x W and y H the four corners overlap.
    const Box topLeft = f.area(0, x / 2 + 1, 0, y / 2 + 1);
    const Box bottomLeft = f.area(0, x / 2 + 1, H - y / 2 - 1, H);
    const Box bottomRight = f.area(W - x / 2 - 1, W, H - y / 2 - 1, H);
    const Box topRight = f.area(W - x / 2 - 1, W, 0, y / 2 + 1);
    f.copy(topLeft, topLeft);
    f.copy(bottomLeft, bottomLeft);
    f.copy(bottomRight, bottomRight);
    f.finalCopy(topRight, topRight);
}

void quartersExpandToMiddle(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    // Each source quarter is squeezed into a growing corner. The left destinations end at x/2 + 1,
    // while the right and bottom ones start at W - x/2 and H - y/2, with no extra column or row.
    f.copy(f.area(0, W / 2 + 1, 0, H / 2 + 1), f.area(0, x / 2 + 1, 0, y / 2 + 1));
    f.copy(f.area(0, W / 2 + 1, H / 2 + 1, H), f.area(0, x / 2 + 1, H - y / 2, H));
    f.copy(f.area(W / 2 + 1, W, H / 2 + 1, H), f.area(W - x / 2, W, H - y / 2, H));
    f.finalCopy(f.area(W / 2 + 1, W, 0, H / 2 + 1), f.area(W - x / 2, W, 0, y / 2 + 1));
}

void quartersSlideInToMiddle(StyleFrame& f)
{
    const int W = f.W, H = f.H, x = f.x, y = f.y;
    // Each quarter slides in from its own side. Top-left moves right from (x - W)/2, top-right
    // moves down from (y - H)/2, bottom-right moves left to W - x/2, and bottom-left moves up to H
    // - y/2.
    f.copy(f.area(0, W / 2 + 1, 0, H / 2 + 1), f.area((x - W) / 2, x / 2 + 1, 0, H / 2 + 1));
    f.copy(f.area(W / 2 - 1, W, 0, H / 2 + 1), f.area(W / 2 - 1, W, (y - H) / 2, y / 2 + 1));
    f.copy(f.area(W / 2 + 1, W, H / 2 - 1, H), f.area(W - x / 2, W + (W - x) / 2, H / 2 - 1, H));
    f.finalCopy(f.area(0, W / 2 + 1, H / 2 + 1, H),
                f.area(0, W / 2 + 1, H - y / 2, H + (H - y) / 2));
}

} // namespace gf::steps
