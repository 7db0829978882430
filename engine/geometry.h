#pragma once

namespace gf
{

// A point in pixels.
struct Point {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point& o) const { return !(*this == o); }
};

// A size in pixels.
struct Size {
    int width = 0;
    int height = 0;
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const Size& o) const
    {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

// A rectangle of pixels with half-open edges: columns [l, r) and rows [t, b). It may reach
// outside the picture; empty when r <= l or b <= t.
struct Box {
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;

    static constexpr Box fromSize(int x, int y, int w, int h) { return Box{x, y, x + w, y + h}; }

    constexpr int width() const { return r - l; }
    constexpr int height() const { return b - t; }
    constexpr bool isEmpty() const { return r <= l || b <= t; }
    constexpr bool contains(int x, int y) const { return x >= l && x < r && y >= t && y < b; }
    constexpr bool operator==(const Box& o) const
    {
        return l == o.l && t == o.t && r == o.r && b == o.b;
    }
    constexpr bool operator!=(const Box& o) const { return !(*this == o); }
    // The part inside [0, w) x [0, h).
    Box clipped(int w, int h) const;
    // The part inside both.
    Box intersected(const Box& o) const;
    // The smallest box holding both (an empty box adds nothing).
    Box united(const Box& o) const;
};

} // namespace gf
