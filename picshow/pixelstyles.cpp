// The pixel effects: the fade (style 118) and the four pivots (styles 119 to 122), which work
// on the 24-bit rows of the frame directly; and style 0, the cut.

#include "picshow/stylesteps.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace gf::steps
{

void swap(StyleFrame& f)
{
    if (f.hooks && f.hooks->customDraw) {
        f.hooks->customDraw(f.newImage, f.frame);
        return;
    }
    for (int row = 0; row < f.H; ++row)
        std::memcpy(f.frame.scanLine(row), f.newImage.constScanLine(row), size_t(f.W) * 3);
    f.cut = true;
}

void fade(StyleFrame& f)
{
    const std::uint16_t keep = std::uint16_t(100 - f.p);
    const std::uint16_t take = std::uint16_t(f.p);
    const int bytes = f.W * 3;
    for (int row = 0; row < f.H; ++row) {
        uchar* out = f.frame.scanLine(row);
        const uchar* in = f.newImage.constScanLine(row);
        for (int i = 0; i < bytes; ++i) {
            const std::uint16_t mixed = std::uint16_t(out[i] * keep + in[i] * take);
            out[i] = uchar(mixed / 100);
        }
    }
}

namespace
{

// Nearest integer, halves to even (the rounding of the floating-point unit), for |v| < 2^51:
// adding and taking away 1.5 * 2^52 leaves v rounded to an integer in the rounding mode of
// the processor, which is to nearest, ties to even (exact IEEE arithmetic, no fast-math).
inline int nearestEven(double v)
{
    constexpr double kShift = 6755399441055744.0;
    return int((v + kShift) - kShift);
}

// The new image turned about the pivot (cx, cy) by θ = (100 - p) * π / 200: frame pixel
// (f, i) takes source pixel (cx + nearest(dx cos θ - dy sin θ), cy + nearest(dx sin θ +
// dy cos θ)) with dx = f - cx, dy = i - cy, where that lies inside the image.
void pivot(StyleFrame& f, int cx, int cy)
{
    const double theta = (100 - f.p) * M_PI / 200.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const int W = f.W, H = f.H;
    for (int i = 0; i < H; ++i) {
        const int dy = i - cy;
        auto sourceX = [&](int col) { return cx + nearestEven((col - cx) * c - dy * s); };
        auto sourceY = [&](int col) { return cy + nearestEven((col - cx) * s + dy * c); };
        // Both source coordinates grow with the column (cos and sin are not negative), so the
        // columns with a source pixel inside the image form one run [lo, hi).
        auto firstColumn = [&](auto&& holds) {
            int a = 0, b = W; // first column in [a, b] where holds() is true; W for none
            while (a < b) {
                const int m = a + (b - a) / 2;
                if (holds(m))
                    b = m;
                else
                    a = m + 1;
            }
            return a;
        };
        const int lo = firstColumn([&](int col) { return sourceX(col) >= 0 && sourceY(col) >= 0; });
        const int hi = firstColumn([&](int col) { return sourceX(col) >= W || sourceY(col) >= H; });
        if (lo >= hi)
            continue;
        uchar* out = f.frame.scanLine(i) + lo * 3;
        const uchar* base = f.newImage.constBits();
        const qsizetype stride = f.newImage.bytesPerLine();
        for (int col = lo; col < hi; ++col, out += 3) {
            const uchar* p = base + sourceY(col) * stride + sourceX(col) * 3;
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
    }
}

} // namespace

void pivotFromTopLeft(StyleFrame& f)
{
    pivot(f, -1, -1);
}
void pivotFromBottomLeft(StyleFrame& f)
{
    pivot(f, -1, f.H);
}
void pivotFromTopRight(StyleFrame& f)
{
    pivot(f, f.W, -1);
}
void pivotFromBottomRight(StyleFrame& f)
{
    pivot(f, f.W, f.H);
}

} // namespace gf::steps
