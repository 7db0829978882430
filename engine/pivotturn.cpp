#include "engine/pivotturn.h"

#include <algorithm>
#include <cmath>

namespace gf
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// The first column in [0, n) for which `holds` is true, or n for none; `holds` must be false
// up to some column and true from there on.
template <typename Holds> int firstColumn(int n, Holds&& holds)
{
    int a = 0, b = n;
    while (a < b) {
        const int m = a + (b - a) / 2;
        if (holds(m))
            b = m;
        else
            a = m + 1;
    }
    return a;
}

struct Point2 {
    double x;
    double y;
};

} // namespace

bool pivotTurnOf(int style, int W, int H, int p, PivotTurn& turn)
{
    if (style < 119 || style > 122)
        return false;
    turn.W = W;
    turn.H = H;
    turn.cx = style == 119 || style == 120 ? -1 : W; // from the left or from the right
    turn.cy = style == 119 || style == 121 ? -1 : H; // from the top or from the bottom
    turn.theta = (100 - p) * kPi / 200.0;
    turn.c = std::cos(turn.theta);
    turn.s = std::sin(turn.theta);
    return true;
}

void pivotRowSpan(const PivotTurn& t, int row, int& lo, int& hi)
{
    const int dy = row - t.cy;
    auto inside = [&](int col) {
        const double dx = col - t.cx;
        return t.cx + nearestEven(dx * t.c - dy * t.s) >= 0 &&
               t.cy + nearestEven(dx * t.s + dy * t.c) >= 0;
    };
    auto beyond = [&](int col) {
        const double dx = col - t.cx;
        return t.cx + nearestEven(dx * t.c - dy * t.s) >= t.W ||
               t.cy + nearestEven(dx * t.s + dy * t.c) >= t.H;
    };
    lo = firstColumn(t.W, inside);
    hi = std::max(firstColumn(t.W, beyond), lo);
}

void addPivotReads(const PivotTurn& t, ClipRegion& region)
{
    // The frame's pixel centres turned lie in the frame's rectangle turned; each pixel taken is
    // within half a pixel of one of them across and down. Each row of the image takes the
    // columns of that rectangle within a pixel and a half of the row, and two more each side.
    auto turned = [&](double f, double i) {
        const double dx = f - t.cx;
        const double dy = i - t.cy;
        return Point2{t.cx + dx * t.c - dy * t.s, t.cy + dx * t.s + dy * t.c};
    };
    const Point2 corners[4] = {turned(0, 0), turned(t.W - 1, 0), turned(t.W - 1, t.H - 1),
                               turned(0, t.H - 1)};
    for (int v = 0; v < t.H; ++v) {
        const double y0 = v - 1.5;
        const double y1 = v + 1.5;
        double left = 1e300;
        double right = -1e300;
        auto take = [&](double x) {
            left = std::min(left, x);
            right = std::max(right, x);
        };
        for (int k = 0; k < 4; ++k) {
            const Point2 a = corners[k];
            const Point2 b = corners[(k + 1) % 4];
            if (a.y >= y0 && a.y <= y1)
                take(a.x);
            for (const double y : {y0, y1}) {
                if ((a.y - y) * (b.y - y) < 0)
                    take(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
            }
        }
        if (left > right)
            continue;
        const double from = std::max(std::floor(left) - 2, -1.0);
        const double to = std::min(std::ceil(right) + 3, double(t.W) + 1);
        if (from < to)
            region.addSpan(v, int(from), int(to));
    }
}

} // namespace gf
