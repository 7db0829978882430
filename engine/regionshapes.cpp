#include "engine/regionshapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace gf
{

void addRoundRect(ClipRegion& region, int l, int t, int r, int b, int ew, int eh)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    ew = std::min(std::abs(ew), r - l);
    eh = std::min(std::abs(eh), b - t);
    if (ew < 1 || eh < 1) {
        region.addRect(l, t, r, b);
        return;
    }
    const double rx = ew / 2.0;
    const double ry = eh / 2.0;
    const int top = std::max(t, 0);
    const int bottom = std::min(b, region.height());
    for (int row = top; row < bottom; ++row) {
        const double centre = row + 0.5;
        double dy = 0;
        if (centre < t + ry)
            dy = (t + ry) - centre;
        else if (centre > b - ry)
            dy = centre - (b - ry);
        int left = l;
        int right = r;
        if (dy > 0) {
            const double q = dy / ry;
            const double half = rx * std::sqrt(std::max(0.0, 1.0 - q * q));
            // pixels whose centre c satisfies l + rx - half <= c <= r - rx + half
            left = int(std::ceil(l + rx - half - 0.5));
            right = int(std::floor(r - rx + half - 0.5)) + 1;
        }
        region.addSpan(row, left, right);
    }
}

namespace
{

// ceil(n / d) for d > 0.
inline std::int64_t ceilDiv(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

} // namespace

void addTriangle(ClipRegion& region, int x1, int y1, int x2, int y2, int x3, int y3)
{
    // Work in doubled coordinates: vertices (2x, 2y), pixel centres (2c + 1, 2row + 1). A centre
    // line never passes through a vertex, so every crossing edge is crossed strictly inside.
    const std::int64_t X[3] = {2 * std::int64_t(x1), 2 * std::int64_t(x2), 2 * std::int64_t(x3)};
    const std::int64_t Y[3] = {2 * std::int64_t(y1), 2 * std::int64_t(y2), 2 * std::int64_t(y3)};
    const int top = std::max(std::min({y1, y2, y3}), 0);
    const int bottom = std::min(std::max({y1, y2, y3}), region.height());
    for (int row = top; row < bottom; ++row) {
        const std::int64_t yc = 2 * std::int64_t(row) + 1;
        // Each crossing as the first pixel column at or right of it: ceil((xc - 1) / 2).
        std::int64_t cross[2];
        int n = 0;
        for (int e = 0; e < 3 && n < 2; ++e) {
            const int f = (e + 1) % 3;
            std::int64_t ya = Y[e], yb = Y[f], xa = X[e], xb = X[f];
            if (ya == yb)
                continue;
            if (ya > yb) {
                std::swap(ya, yb);
                std::swap(xa, xb);
            }
            if (yc <= ya || yc >= yb)
                continue;
            // xc = xa + (yc - ya) * (xb - xa) / (yb - ya); column = ceil((xc - 1) / 2)
            const std::int64_t den = yb - ya;
            const std::int64_t num = (xa - 1) * den + (yc - ya) * (xb - xa);
            cross[n++] = ceilDiv(num, 2 * den);
        }
        if (n < 2)
            continue;
        const std::int64_t a = std::min(cross[0], cross[1]);
        const std::int64_t c = std::max(cross[0], cross[1]);
        const std::int64_t w = region.width();
        region.addSpan(row, int(std::clamp<std::int64_t>(a, -1, w + 1)),
                       int(std::clamp<std::int64_t>(c, -1, w + 1)));
    }
}

} // namespace gf
