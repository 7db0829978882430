// The drawing of a moving picture at one moment: bilinear filtering in two passes, across and
// then down. Each source row the frame needs is filtered across once, into one of two rows at
// the target's width (neighbouring target rows mostly read the same two source rows); every
// target row is then those two rows mixed with its weight. The rows between the passes keep
// each channel in 16 bits (the value times 256), so the filtering rounds once, at the end.
// Both passes work on whole registers of pixels, with the positions and weights of the
// columns worked out once for the frame; on an x86-64 processor with AVX2 they take twice as
// many pixels at a time.
//
// Weights are 256ths of a pixel, so a channel differs from exact bilinear filtering by the
// error of each axis's weight (at most 1/512 of the step between two neighbours, half a
// level), the final rounding (half a level) and the truncation of the down pass (1/128 of a
// level): at most 1.5, and far less on average.

#include "engine/motion.h"

#include "engine/rowbands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// A function compiled twice, for any x86-64 processor and for one with AVX2, the one that
// fits picked when the program starts (where the system's program loader can do that).
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
#define GF_FOR_EVERY_PROCESSOR __attribute__((target_clones("avx2", "default")))
#else
#define GF_FOR_EVERY_PROCESSOR
#endif

namespace gf
{

namespace
{

// Sixteen bytes: eight 16-bit lanes, two 64-bit lanes; one SSE2 register.
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint16_t Lanes8 __attribute__((vector_size(16)));
typedef std::uint64_t Halves2 __attribute__((vector_size(16)));

// The sample positions along an axis for `count` target pixels that cover [start, start +
// length) of a source axis of `limit` pixels, sampled at the pixel centres: for each, the first
// of two neighbouring source pixels and the weight of the second, in 256ths (0 to 256). The
// second pixel is always inside the axis, unless the axis is one pixel long.
void makeTaps(std::vector<int>& first, std::vector<int>& weight, int count, double start,
              double length, int limit)
{
    first.resize(std::size_t(count));
    weight.resize(std::size_t(count));
    const double step = length / count;
    for (int i = 0; i < count; ++i) {
        double s = start + (i + 0.5) * step - 0.5;
        s = std::clamp(s, 0.0, double(limit - 1));
        int f = int(s);
        int w = int(std::lround((s - f) * 256.0));
        if (f >= limit - 1 && limit > 1) {
            // The last pixel: the one before it, with all the weight on the last.
            f = limit - 2;
            w = 256;
        }
        first[std::size_t(i)] = limit > 1 ? f : 0;
        weight[std::size_t(i)] = limit > 1 ? w : 0;
    }
}

// The frame's columns: where each reads its source row, and their weights, a register for
// each two columns (each column's weight in four lanes).
struct Columns {
    std::vector<int> first;
    std::vector<int> weight;
    std::vector<Lanes8> weights;
    int width = 0;
};

// p * 256 + (q - p) * w for one channel: p and q up to 255 and w up to 256 give 0..65280.
inline std::uint16_t acrossValue(int p, int q, int w)
{
    return std::uint16_t(p * 256 + (q - p) * w);
}

// Source row `source` filtered across into `out`, four 16-bit channels for each target column,
// alpha made opaque.
GF_FOR_EVERY_PROCESSOR
void filterAcross(const Pixel* __restrict source, int sourceWidth, int width,
                  const int* __restrict first, const int* __restrict weight,
                  const Lanes8* __restrict weights, std::uint16_t* __restrict out)
{
    if (sourceWidth == 1) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(source);
        for (int x = 0; x < width; ++x) {
            for (int i = 0; i < 4; ++i)
                out[4 * x + i] = std::uint16_t((i == 3 ? 255 : p[i]) * 256);
        }
        return;
    }
    const Bytes16 opaque = Bytes16(Halves2{} + 0xff000000ff000000ull);
    const Bytes16 zero = {};
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        // Each column's two neighbours lie side by side: one 8-byte read each.
        std::uint64_t one, two;
        std::memcpy(&one, source + first[x], 8);
        std::memcpy(&two, source + first[x + 1], 8);
        const Bytes16 pairs = Bytes16(Halves2{one, two}) | opaque;
        // Column 1, then column 2: left, right.
        const Halves2 a = Halves2(__builtin_shufflevector(pairs, zero, 0, 16, 1, 17, 2, 18, 3, 19,
                                                          4, 20, 5, 21, 6, 22, 7, 23));
        const Halves2 b = Halves2(__builtin_shufflevector(pairs, zero, 8, 24, 9, 25, 10, 26, 11, 27,
                                                          12, 28, 13, 29, 14, 30, 15, 31));
        const Lanes8 lefts = Lanes8(__builtin_shufflevector(a, b, 0, 2));
        const Lanes8 rights = Lanes8(__builtin_shufflevector(a, b, 1, 3));
        const Lanes8 value = (lefts << 8) + (rights - lefts) * weights[x >> 1];
        std::memcpy(out + 4 * x, &value, sizeof value);
    }
    for (; x < width; ++x) {
        const auto* l = reinterpret_cast<const std::uint8_t*>(source + first[x]);
        for (int i = 0; i < 3; ++i)
            out[4 * x + i] = acrossValue(l[i], l[i + 4], weight[x]);
        out[4 * x + 3] = 255 * 256;
    }
}

// Two filtered rows mixed down into a frame row: upper * (256 - weight) + lower * weight, in
// 256ths, rounded. The multiplications keep the high 16 bits of their products.
GF_FOR_EVERY_PROCESSOR
void mixDown(const std::uint16_t* __restrict upper, const std::uint16_t* __restrict lower,
             int weight, int width, std::uint8_t* __restrict out)
{
    const int count = width * 4;
    if (weight == 0 || weight == 256) {
        const std::uint16_t* __restrict only = weight == 0 ? upper : lower;
        for (int i = 0; i < count; ++i)
            out[i] = std::uint8_t((only[i] + 128u) >> 8);
        return;
    }
    const std::uint16_t keep = std::uint16_t((256 - weight) << 8);
    const std::uint16_t take = std::uint16_t(weight << 8);
    for (int i = 0; i < count; ++i) {
        const std::uint16_t a = std::uint16_t((std::uint32_t(upper[i]) * keep) >> 16);
        const std::uint16_t b = std::uint16_t((std::uint32_t(lower[i]) * take) >> 16);
        out[i] = std::uint8_t(std::uint16_t(a + b + 128u) >> 8);
    }
}

// A frame row of `width` pixels from `row`, stored past the cache where the processor can: a
// large frame does not stay in the cache until the screen takes it, and such writes need no
// read of the memory they replace. The frame ends with finishStreamedStores().
void storeStreamed(Pixel* out, const std::uint8_t* row, int width)
{
    int x = 0;
#if defined(__SSE2__)
    typedef long long Longs2 __attribute__((vector_size(16)));
    for (; x < width && (reinterpret_cast<std::uintptr_t>(out + x) & 15) != 0; ++x)
        std::memcpy(out + x, row + 4 * x, 4);
    for (; x + 4 <= width; x += 4) {
        Longs2 v;
        std::memcpy(&v, row + 4 * x, 16);
#if defined(__clang__)
        __builtin_nontemporal_store(v, reinterpret_cast<Longs2*>(out + x));
#else
        __builtin_ia32_movntdq(reinterpret_cast<Longs2*>(out + x), v);
#endif
    }
#endif
    std::memcpy(out + x, row + 4 * x, std::size_t(width - x) * 4);
}

// Streamed stores are ordered only by a fence: the frame must be whole before another thread
// or the display server reads it.
void finishStreamedStores()
{
#if defined(__SSE2__)
    __builtin_ia32_sfence();
#endif
}

// From this many pixels on, a frame is drawn in two bands of rows at once, on the calling
// thread and a helper, and stored past the cache.
constexpr long long kLargeFrom = 3 << 20;

// What drawing a window of a picture into a frame needs for every row.
struct WindowDrawing {
    const Picture& picture;
    Picture& frame;
    const Box& clip;
    const Box& target;
    const Columns& columns;
    const std::vector<int>& rowFirst;  // for each row of the target box
    const std::vector<int>& rowWeight; // ditto
    bool streamed;

    // Rows [from, to) of the visible part.
    void drawRows(int from, int to) const
    {
        const int width = columns.width;
        // The two source rows filtered across last, and which rows they are; a row of the frame
        // mixed, when it is stored past the cache.
        std::vector<std::uint16_t> filtered[2];
        int filteredRow[2] = {-1, -1};
        for (auto& row : filtered)
            row.resize(std::size_t(width) * 4);
        std::vector<std::uint8_t> mixed(streamed ? std::size_t(width) * 4 : 0);
        // The slot holding source row `r`, filtered now when neither does, into the slot that
        // does not hold row `keep`.
        auto rowFiltered = [&](int r, int keep) {
            for (int s = 0; s < 2; ++s) {
                if (filteredRow[s] == r)
                    return s;
            }
            const int s = filteredRow[0] == keep ? 1 : 0;
            filterAcross(picture.row(r), picture.width(), width, columns.first.data(),
                         columns.weight.data(), columns.weights.data(), filtered[s].data());
            filteredRow[s] = r;
            return s;
        };
        for (int y = clip.t + from; y < clip.t + to; ++y) {
            const std::size_t row = std::size_t(y - target.t);
            const int r = rowFirst[row];
            const int weight = rowWeight[row];
            // Row r alone (weight 0) or row r + 1 alone (256) needs only that row filtered.
            const int lower = weight == 0 ? rowFiltered(r, r + 1) : rowFiltered(r + 1, r);
            const int upper = weight == 0 ? lower : weight == 256 ? lower : rowFiltered(r, r + 1);
            Pixel* out = frame.row(y) + clip.l;
            if (streamed) {
                mixDown(filtered[upper].data(), filtered[lower].data(), weight, width,
                        mixed.data());
                storeStreamed(out, mixed.data(), width);
            } else {
                mixDown(filtered[upper].data(), filtered[lower].data(), weight, width,
                        reinterpret_cast<std::uint8_t*>(out));
            }
        }
        if (streamed)
            finishStreamedStores();
    }
};

} // namespace

void drawPictureWindow(const Picture& picture, const SourceWindow& window, Picture& frame,
                       const Box& target)
{
    if (picture.isNull() || frame.isNull() || target.isEmpty() || window.width <= 0 ||
        window.height <= 0)
        return;
    const Box clip = target.clipped(frame.width(), frame.height());
    if (clip.isEmpty())
        return;

    thread_local Columns columns;
    thread_local std::vector<int> allFirst, allWeight, rowFirst, rowWeight;
    makeTaps(allFirst, allWeight, target.width(), window.x, window.width, picture.width());
    makeTaps(rowFirst, rowWeight, target.height(), window.y, window.height, picture.height());

    // The visible columns only.
    const int width = clip.r - clip.l;
    const auto visible = std::size_t(clip.l - target.l);
    columns.width = width;
    columns.first.assign(allFirst.begin() + visible, allFirst.begin() + visible + width);
    columns.weight.assign(allWeight.begin() + visible, allWeight.begin() + visible + width);
    columns.weights.resize(std::size_t(width + 1) / 2);
    for (int x = 0; x < width; x += 2) {
        Lanes8& w = columns.weights[std::size_t(x / 2)];
        for (int k = 0; k < 2; ++k) {
            const int c = std::min(x + k, width - 1);
            for (int i = 0; i < 4; ++i)
                w[4 * k + i] = std::uint16_t(columns.weight[std::size_t(c)]);
        }
    }

    const int height = clip.b - clip.t;
    const bool large = (long long)width * height >= kLargeFrom;
    const WindowDrawing drawing{picture, frame, clip, target, columns, rowFirst, rowWeight, large};
    inTwoBands(width, height, kLargeFrom,
               [&](int firstRow, int endRow) { drawing.drawRows(firstRow, endRow); });
}

} // namespace gf
