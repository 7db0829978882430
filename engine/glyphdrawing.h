#pragma once

#include "engine/picture.h"

#include <algorithm>

namespace gf
{

// What every drawer of glyphs does with their pixels: lays a colour over a pixel by a glyph's
// coverage, and draws the straight lines of underlined and struck-out text.

// Lays `colour` over the pixel with coverage `a` (0..255); the pixel's alpha stays.
inline void blendCoverage(Pixel& p, Pixel colour, int a)
{
    if (a <= 0)
        return;
    if (a >= 255) {
        p = (p & 0xff000000u) | (colour & 0x00ffffffu);
        return;
    }
    const int r = redOf(p) + ((redOf(colour) - redOf(p)) * a + 127) / 255;
    const int g = greenOf(p) + ((greenOf(colour) - greenOf(p)) * a + 127) / 255;
    const int b = blueOf(p) + ((blueOf(colour) - blueOf(p)) * a + 127) / 255;
    p = (p & 0xff000000u) | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}

// A line from x0 up to x1, `thickness` rows from y0 down, in `colour`, cut at the edges.
inline void fillTextLine(Picture& target, int x0, int x1, int y0, int thickness, Pixel colour)
{
    for (int y = std::max(y0, 0); y < std::min(y0 + thickness, target.height()); ++y) {
        Pixel* row = target.row(y);
        for (int x = std::max(x0, 0); x < std::min(x1, target.width()); ++x)
            blendCoverage(row[x], colour, 255);
    }
}

} // namespace gf
