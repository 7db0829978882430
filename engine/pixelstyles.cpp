// The pixel effects: the fade (style 118) and the four pivots (styles 119 to 122), which work
// on the 24-bit rows of the frame directly; and style 0, the cut.

#include "picshow/stylesteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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
        const uchar* from = f.oldImage ? f.oldImage->constScanLine(row) : out;
        const uchar* in = f.newImage.constScanLine(row);
        for (int i = 0; i < bytes; ++i) {
            const std::uint16_t mixed = std::uint16_t(from[i] * keep + in[i] * take);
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

// The new image turned about the pivot (cx, cy) by θ = (100 - p) * π / 200: frame pixel
// (f, i) takes source pixel (cx + nearest(dx cos θ - dy sin θ), cy + nearest(dx sin θ +
// dy cos θ)) with dx = f - cx, dy = i - cy, where that lies inside the image.
void pivot(StyleFrame& f, int cx, int cy)
{
    const double theta = (100 - f.p) * M_PI / 200.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const int W = f.W, H = f.H;
    // Both source coordinates grow with the column (cos and sin are not negative), so in every
    // row the columns with a source pixel inside the image form one run [lo, hi).
    thread_local std::vector<int> runs;
    runs.resize(size_t(H) * 2);
    for (int i = 0; i < H; ++i) {
        const int dy = i - cy;
        auto inside = [&](int col) {
            const double dx = col - cx;
            return cx + nearestEven(dx * c - dy * s) >= 0 && cy + nearestEven(dx * s + dy * c) >= 0;
        };
        auto beyond = [&](int col) {
            const double dx = col - cx;
            return cx + nearestEven(dx * c - dy * s) >= W || cy + nearestEven(dx * s + dy * c) >= H;
        };
        const int lo = firstColumn(W, inside);
        const int hi = std::max(firstColumn(W, beyond), lo);
        runs[2 * i] = lo;
        runs[2 * i + 1] = hi;
        if (f.oldImage) {
            // The old image where the turned picture does not reach.
            uchar* out = f.frame.scanLine(i);
            const uchar* old = f.oldImage->constScanLine(i);
            std::memcpy(out, old, size_t(lo) * 3);
            std::memcpy(out + hi * 3, old + hi * 3, size_t(W - hi) * 3);
        }
    }
    // The turned picture is read along slanted lines, so the hardware cannot foresee which
    // parts of the new image come next. The frame is walked in strips of columns, which keeps
    // the reads of neighbouring rows close together, and the source positions are computed a
    // few rows ahead and fetched into the cache before they are copied.
    constexpr int kStrip = 128;
    constexpr int kAhead = 8; // rows between computing a row's positions and copying it
    thread_local std::vector<int> ring;
    ring.resize(size_t(kStrip) * kAhead);
    int ringLo[kAhead];
    int ringCount[kAhead];
    alignas(64) uchar gathered[kStrip * 3 + 1];
    const int stride = int(f.newImage.bytesPerLine());
    const uchar* base = f.newImage.constBits();
    const int lastPixel = (H - 1) * stride + (W - 1) * 3;
    uchar* frameBits = f.frame.bits();
    const size_t frameStride = size_t(f.frame.bytesPerLine());
    auto prepare = [&](int strip, int i) {
        int* offset = ring.data() + size_t(i % kAhead) * kStrip;
        const int lo = std::max(runs[2 * i], strip);
        const int hi = std::min(runs[2 * i + 1], strip + kStrip);
        ringLo[i % kAhead] = lo;
        ringCount[i % kAhead] = std::max(hi - lo, 0);
        const int dy = i - cy;
        const int n = hi - lo;
        for (int k = 0; k < n; ++k) {
            const double dx = lo + k - cx;
            const int sx = cx + nearestEven(dx * c - dy * s);
            const int sy = cy + nearestEven(dx * s + dy * c);
            offset[k] = sy * stride + sx * 3;
        }
        for (int k = 0; k < n; k += 4)
            __builtin_prefetch(base + offset[k]);
        if (n > 0) {
            const uchar* dest = frameBits + size_t(i) * frameStride + size_t(lo) * 3;
            for (int b = 0; b < n * 3; b += 64)
                __builtin_prefetch(dest + b, 1);
        }
    };
    for (int strip = 0; strip < W; strip += kStrip) {
        for (int i = 0; i < std::min(kAhead, H); ++i)
            prepare(strip, i);
        for (int i = 0; i < H; ++i) {
            const int slot = i % kAhead;
            const int n = ringCount[slot];
            if (n > 0) {
                const int* offset = ring.data() + size_t(slot) * kStrip;
                // Four bytes at a time into the buffer (each pixel's fourth byte is overwritten
                // by the next one), except for the image's very last pixel, whose fourth byte
                // would lie past the image.
                uchar* t = gathered;
                for (int k = 0; k < n; ++k, t += 3) {
                    const uchar* p = base + offset[k];
                    if (offset[k] < lastPixel) {
                        std::uint32_t v;
                        std::memcpy(&v, p, 4);
                        std::memcpy(t, &v, 4);
                    } else {
                        t[0] = p[0];
                        t[1] = p[1];
                        t[2] = p[2];
                    }
                }
                std::memcpy(frameBits + size_t(i) * frameStride + size_t(ringLo[slot]) * 3,
                            gathered, size_t(n) * 3);
            }
            if (i + kAhead < H)
                prepare(strip, i + kAhead);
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
