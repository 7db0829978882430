#pragma once

namespace gf
{

// a * b / c rounded to the nearest integer, halves away from zero, without intermediate
// overflow. A zero divisor gives -1.
int muldiv(int a, int b, int c);

// A rectangle of pixels with half-open edges: columns [l, r) and rows [t, b). It may reach
// outside the image; empty when r <= l or b <= t.
struct Box {
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;

    constexpr int width() const { return r - l; }
    constexpr int height() const { return b - t; }
    constexpr bool isEmpty() const { return r <= l || b <= t; }
    constexpr bool operator==(const Box& o) const
    {
        return l == o.l && t == o.t && r == o.r && b == o.b;
    }
    // The part inside [0, w) x [0, h).
    Box clipped(int w, int h) const;
    // The smallest box holding both (an empty box adds nothing).
    Box united(const Box& o) const;
};

// How far a transition has come, in pixels: x across, y down, k the snap distance of the bar
// styles. x : y keeps the picture's aspect ratio; the longer side is computed first.
struct ProgressExtents {
    int x = 0;
    int y = 0;
    int k = 0;
};
ProgressExtents progressExtents(int width, int height, int progress, int step);

} // namespace gf
