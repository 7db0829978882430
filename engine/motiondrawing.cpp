// The drawing of a moving picture at one moment: bilinear filtering in two passes, across and
// then down. Each source row the frame needs is filtered across once, into one of two rows at
// the target's width (neighbouring target rows mostly read the same two source rows); every
// target row is then those two rows mixed with its weight. The rows between the passes keep
// each channel in 16 bits (the value times 256), so the filtering rounds once, at the end.
// Both passes work on whole registers of pixels, with the positions and weights of the
// columns worked out once for the frame; on an x86-64 processor with AVX2 they take twice as
// many pixels at a time, with the same arithmetic, so both draw the same pixels. A frame of
// three megapixels or more is drawn in two bands of rows at once.
//
// Weights are 256ths of a pixel, so a channel differs from exact bilinear filtering by the
// error of each axis's weight (at most 1/512 of the step between two neighbours, half a
// level), the final rounding (half a level) and the truncation of the down pass (1/128 of a
// level): at most 1.5, and far less on average.

#include "engine/motion.h"

#include "engine/clipregion.h"
#include "engine/fademix.h"
#include "engine/rectcopy.h"
#include "engine/rowbands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// On an x86-64 processor with AVX2, both passes have a second form that takes twice as many
// pixels at a time, and the pass across picks each group of eight columns' pixels out of two
// registers (GCC's shuffles with an index that is only known when the program runs; the
// processor is asked once, when the first frame is drawn).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GF_WIDE_PASSES 1
#else
#define GF_WIDE_PASSES 0
#endif

namespace gf
{

namespace
{

// Sixteen bytes: eight 16-bit lanes, two 64-bit lanes; one SSE2 register.
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint16_t Lanes8 __attribute__((vector_size(16)));
typedef std::uint64_t Halves2 __attribute__((vector_size(16)));
#if GF_WIDE_PASSES
// Thirty-two bytes: eight pixels, sixteen 16-bit lanes; one AVX2 register.
typedef std::uint32_t Pixels8 __attribute__((vector_size(32)));
typedef std::uint16_t Lanes16 __attribute__((vector_size(32)));
typedef std::uint8_t Bytes32 __attribute__((vector_size(32)));
#endif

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
        // (s - f) * 256 rounded half away from zero, as std::lround() does, without its call:
        // the fraction of a non-negative number is exact.
        const double fraction = (s - f) * 256.0;
        int w = int(fraction);
        if (fraction - w >= 0.5)
            ++w;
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
#if GF_WIDE_PASSES
    // For the wide pass across: each group of eight columns' left neighbours counted from the
    // group's first, for the groups from the left that it can take.
    std::vector<Pixels8> index;
    std::vector<Lanes8> wideWeights;
    int wideGroups = 0;
#endif
};

// p * 256 + (q - p) * w for one channel: p and q up to 255 and w up to 256 give 0..65280.
inline std::uint16_t acrossValue(int p, int q, int w)
{
    return std::uint16_t(p * 256 + (q - p) * w);
}

// Source row `source` filtered across into `out`, four 16-bit channels for each target column,
// alpha made opaque.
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
inline void mixDownRow(const std::uint16_t* __restrict upper, const std::uint16_t* __restrict lower,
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

#if GF_WIDE_PASSES

typedef short Shorts16 __attribute__((vector_size(32)));

bool widePasses()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

// The wide passes keep a group of eight columns in a filtered row in the order in which the
// processor widens and narrows the two halves of a register on their own: columns 1, 2, 5, 6,
// then 3, 4, 7, 8.

// The first `groups` groups of eight columns filtered across, for columns whose left
// neighbours in a group lie within eight pixels of the group's first (`index` says where) and
// whose group's nine pixels lie inside the row; `weights` in the order above.
__attribute__((target("avx2"))) void filterAcrossWide(const Pixel* __restrict source,
                                                      const int* __restrict first,
                                                      const Pixels8* __restrict index,
                                                      const Lanes8* __restrict weights, int groups,
                                                      std::uint16_t* __restrict out)
{
    const Pixels8 opaque = Pixels8{} + 0xff000000u;
    const Bytes32 zero = {};
    for (int g = 0; g < groups; ++g) {
        const Pixel* from = source + first[8 * g];
        Pixels8 here, next, at;
        std::memcpy(&here, from, sizeof here);
        std::memcpy(&next, from + 1, sizeof next);
        std::memcpy(&at, index + g, sizeof at);
        const Bytes32 lefts = Bytes32(__builtin_shuffle(here, at) | opaque);
        const Bytes32 rights = Bytes32(__builtin_shuffle(next, at) | opaque);
        const Lanes16 l[2] = {
            Lanes16(__builtin_shufflevector(lefts, zero, 0, 32, 1, 33, 2, 34, 3, 35, 4, 36, 5, 37,
                                            6, 38, 7, 39, 16, 48, 17, 49, 18, 50, 19, 51, 20, 52,
                                            21, 53, 22, 54, 23, 55)),
            Lanes16(__builtin_shufflevector(lefts, zero, 8, 40, 9, 41, 10, 42, 11, 43, 12, 44, 13,
                                            45, 14, 46, 15, 47, 24, 56, 25, 57, 26, 58, 27, 59, 28,
                                            60, 29, 61, 30, 62, 31, 63))};
        const Lanes16 r[2] = {
            Lanes16(__builtin_shufflevector(rights, zero, 0, 32, 1, 33, 2, 34, 3, 35, 4, 36, 5, 37,
                                            6, 38, 7, 39, 16, 48, 17, 49, 18, 50, 19, 51, 20, 52,
                                            21, 53, 22, 54, 23, 55)),
            Lanes16(__builtin_shufflevector(rights, zero, 8, 40, 9, 41, 10, 42, 11, 43, 12, 44, 13,
                                            45, 14, 46, 15, 47, 24, 56, 25, 57, 26, 58, 27, 59, 28,
                                            60, 29, 61, 30, 62, 31, 63))};
        for (int h = 0; h < 2; ++h) {
            Lanes16 w;
            std::memcpy(&w, weights + 4 * g + 2 * h, sizeof w);
            const Lanes16 value = (l[h] << 8) + (r[h] - l[h]) * w;
            std::memcpy(out + 32 * g + 16 * h, &value, sizeof value);
        }
    }
}

// The high 16 bits of each lane's product.
__attribute__((target("avx2"))) inline Lanes16 highProduct(Lanes16 a, Lanes16 b)
{
    return Lanes16(__builtin_ia32_pmulhuw256(Shorts16(a), Shorts16(b)));
}

// mixDownRow for a row whose first `groups` groups of eight columns are in the order above.
__attribute__((target("avx2"))) void mixDownWide(const std::uint16_t* __restrict upper,
                                                 const std::uint16_t* __restrict lower, int weight,
                                                 int width, int groups,
                                                 std::uint8_t* __restrict out)
{
    const Lanes16 keep = Lanes16{} + std::uint16_t((256 - weight) << 8);
    const Lanes16 take = Lanes16{} + std::uint16_t(weight << 8);
    for (int g = 0; g < groups; ++g) {
        Lanes16 m[2];
        for (int h = 0; h < 2; ++h) {
            Lanes16 a, b;
            std::memcpy(&a, upper + 32 * g + 16 * h, sizeof a);
            std::memcpy(&b, lower + 32 * g + 16 * h, sizeof b);
            const Lanes16 sum = weight == 0     ? a
                                : weight == 256 ? b
                                                : highProduct(a, keep) + highProduct(b, take);
            m[h] = (sum + 128) >> 8;
        }
        // Narrowing the two halves of each register on their own puts the columns in order.
        const auto bytes = __builtin_ia32_packuswb256(Shorts16(m[0]), Shorts16(m[1]));
        std::memcpy(out + 32 * g, &bytes, sizeof bytes);
    }
    const int done = 8 * groups;
    mixDownRow(upper + 4 * done, lower + 4 * done, weight, width - done, out + 4 * done);
}

#endif

void mixDown(const std::uint16_t* upper, const std::uint16_t* lower, int weight, int width,
             int wideGroups, std::uint8_t* out)
{
#if GF_WIDE_PASSES
    if (widePasses()) {
        mixDownWide(upper, lower, weight, width, wideGroups, out);
        return;
    }
#endif
    (void)wideGroups;
    mixDownRow(upper, lower, weight, width, out);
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
    // What is left: a few pixels (each its own store, short runs being many), or all of them.
    for (; x < width; ++x)
        std::memcpy(out + x, row + 4 * x, 4);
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

// The frame's columns are taken in groups of eight (those the wide passes take at once): a
// part of a row is drawn as the groups it touches.
constexpr int kGroup = 8;

// Source row `source` filtered across into `out` over the groups of columns [g0, g1).
void filterColumns(const Columns& columns, const Pixel* source, int sourceWidth, int g0, int g1,
                   std::uint16_t* out)
{
    int from = kGroup * g0;
    const int end = std::min(columns.width, kGroup * g1);
#if GF_WIDE_PASSES
    const int wideEnd = std::min(g1, columns.wideGroups);
    if (g0 < wideEnd) {
        filterAcrossWide(source, columns.first.data() + kGroup * g0, columns.index.data() + g0,
                         columns.wideWeights.data() + 4 * g0, wideEnd - g0, out + 4 * kGroup * g0);
        from = kGroup * wideEnd;
    }
#endif
    if (from < end)
        filterAcross(source, sourceWidth, end - from, columns.first.data() + from,
                     columns.weight.data() + from, columns.weights.data() + from / 2,
                     out + 4 * from);
}

// `columns` made for `width` columns with these neighbours and weights, in a picture of
// `pictureWidth` pixels a row.
void setColumns(Columns& columns, const int* first, const int* weight, int width, int pictureWidth)
{
    columns.width = width;
    columns.first.assign(first, first + width);
    columns.weight.assign(weight, weight + width);
    columns.weights.resize(std::size_t(width + 1) / 2);
    for (int x = 0; x < width; x += 2) {
        Lanes8& w = columns.weights[std::size_t(x / 2)];
        for (int k = 0; k < 2; ++k) {
            const int c = std::min(x + k, width - 1);
            for (int i = 0; i < 4; ++i)
                w[4 * k + i] = std::uint16_t(columns.weight[std::size_t(c)]);
        }
    }

#if GF_WIDE_PASSES
    // The groups of eight columns from the left whose left neighbours lie within eight pixels
    // of the group's first, with the pixel after the ninth still in the row.
    columns.wideGroups = 0;
    columns.index.resize(std::size_t(width / 8));
    columns.wideWeights.resize(std::size_t(width / 8) * 4);
    if (widePasses()) {
        const int* f = columns.first.data();
        int g = 0;
        for (; g < width / 8; ++g) {
            const int base = f[8 * g];
            if (f[8 * g + 7] - base > 7 || base + 8 >= pictureWidth ||
                !std::is_sorted(f + 8 * g, f + 8 * g + 8))
                break;
            Pixels8 at;
            for (int k = 0; k < 8; ++k)
                at[k] = std::uint32_t(f[8 * g + k] - base);
            std::memcpy(&columns.index[std::size_t(g)], &at, sizeof at);
            for (int h = 0; h < 4; ++h)
                columns.wideWeights[std::size_t(4 * g + h)] =
                    columns.weights[std::size_t(4 * g + (h == 1   ? 2
                                                         : h == 2 ? 1
                                                                  : h))];
        }
        columns.wideGroups = g;
    }
#else
    (void)pictureWidth;
#endif
}

// The groups of eight columns from the left that the wide passes take.
int wideGroupsOf(const Columns& columns)
{
#if GF_WIDE_PASSES
    return columns.wideGroups;
#else
    (void)columns;
    return 0;
#endif
}

// What drawing a window of a picture into a frame needs for every row.
struct WindowDrawing {
    const Picture& picture;
    Picture& frame;
    const Box& clip;
    const Box& target;
    const Columns& columns;
    const std::vector<int>& rowFirst;  // for each row of the target box
    const std::vector<int>& rowWeight; // ditto
    const ClipRegion* within;          // the frame's pixels to draw; null: all of the clip
    const KeptRows* kept;              // every source row needed filtered across; or null
    bool streamed;
    const FrameMix* mix; // how the pixels go into the frame; null: in place of what it holds

    // The visible columns of frame row `y` to draw, as [l, r) pairs, left to right.
    void runsOf(int y, std::vector<int>& runs) const
    {
        runs.clear();
        if (!within) {
            runs.push_back(0);
            runs.push_back(columns.width);
            return;
        }
        within->forEachRun(y, [&](int l, int r) {
            l = std::max(l, clip.l) - clip.l;
            r = std::min(r, clip.r) - clip.l;
            if (l < r) {
                runs.push_back(l);
                runs.push_back(r);
            }
        });
    }

    // Rows [from, to) of the visible part.
    void drawRows(int from, int to) const
    {
        const int width = columns.width;
#if GF_WIDE_PASSES
        const int wideGroups = columns.wideGroups;
#else
        const int wideGroups = 0;
#endif
        // Two source rows filtered across, in part or whole: for each slot, the row it is kept
        // for and the groups of columns filtered for it so far, as [first, end) pairs in order.
        std::vector<std::uint16_t> filtered[2];
        std::vector<int> filteredIn[2];
        int slotRow[2] = {-1, -1};
        for (int s = 0; s < 2 && !kept; ++s)
            filtered[s].resize(std::size_t(width) * 4);
        // The groups of columns at the ends of a run that it covers only in part are mixed here
        // whole, and so is a row that goes past the cache.
        std::vector<std::uint8_t> mixed(streamed || within || mix ? std::size_t(width) * 4 : 0);
        // `count` pixels from `from` mixed into what `to` holds.
        auto mixInto = [&](Pixel* to, const std::uint8_t* from, int count) {
            auto* bytes = reinterpret_cast<unsigned char*>(to);
            mixRow(bytes, bytes, from, 4 * count, mix->keep, mix->take);
        };
        std::vector<int> runs;
        // The slot kept for source row `r`: the one that is, or else the one not kept for row
        // `keep`, emptied.
        auto slotFor = [&](int r, int keep) {
            for (int s = 0; s < 2; ++s) {
                if (slotRow[s] == r)
                    return s;
            }
            const int s = slotRow[0] == keep ? 1 : 0;
            slotRow[s] = r;
            filteredIn[s].clear();
            return s;
        };
        // Slot `s` holds its row filtered across over the columns [lo, hi) at least. The runs
        // of a row come from left to right: mostly the groups join the last ones filtered or
        // lie beyond them.
        auto ensureFiltered = [&](int s, int lo, int hi) {
            std::vector<int>& in = filteredIn[s];
            const int gLo = lo / kGroup;
            const int gHi = (hi + kGroup - 1) / kGroup;
            auto filterGroups = [&](int g0, int g1) {
                filterColumns(columns, picture.row(slotRow[s]), picture.width(), g0, g1,
                              filtered[s].data());
            };
            if (in.empty() || in.back() < gLo) {
                filterGroups(gLo, gHi);
                in.push_back(gLo);
                in.push_back(gHi);
                return;
            }
            if (in[in.size() - 2] <= gLo) {
                if (in.back() < gHi) {
                    filterGroups(in.back(), gHi);
                    in.back() = gHi;
                }
                return;
            }
            // Anywhere else: what is missing of [gLo, gHi) is filtered, and the pairs that it
            // meets become one.
            int g = gLo;
            std::size_t at = in.size(); // the first pair that [gLo, gHi) meets
            std::size_t end = 0;        // and the one after the last
            for (std::size_t i = 0; i < in.size(); i += 2) {
                if (in[i + 1] < gLo)
                    continue;
                if (in[i] > gHi)
                    break;
                at = std::min(at, i);
                end = i + 2;
                if (in[i] > g)
                    filterGroups(g, in[i]);
                g = std::max(g, in[i + 1]);
            }
            if (g < gHi)
                filterGroups(g, gHi);
            if (at == in.size()) {
                // Between two pairs, or before the first.
                std::size_t i = 0;
                while (i < in.size() && in[i] < gLo)
                    i += 2;
                in.insert(in.begin() + std::ptrdiff_t(i), {gLo, gHi});
                return;
            }
            in[at] = std::min(in[at], gLo);
            in[at + 1] = std::max(in[end - 1], gHi);
            in.erase(in.begin() + std::ptrdiff_t(at + 2), in.begin() + std::ptrdiff_t(end));
        };
        // A row of many short runs (single columns here and there, a fine mesh) is drawn at
        // its visible columns alone, packed side by side, and then put in place: the columns
        // packed (kept while the next rows show the same ones), with their own two filtered
        // rows and the source row each holds.
        Columns packed;
        std::vector<int> packedAt; // the frame's columns packed, left to right
        std::vector<int> wanted;
        std::vector<int> packedFirst, packedWeight;
        std::vector<std::uint16_t> packedFiltered[2];
        int packedRow[2] = {-1, -1};
        std::vector<std::uint8_t> packedMixed;
        auto packedSlotFor = [&](int r, int keep) {
            for (int s = 0; s < 2; ++s) {
                if (packedRow[s] == r)
                    return s;
            }
            const int s = packedRow[0] == keep ? 1 : 0;
            packedRow[s] = r;
            filterColumns(packed, picture.row(r), picture.width(), 0,
                          (packed.width + kGroup - 1) / kGroup, packedFiltered[s].data());
            return s;
        };
        const std::size_t rowSize = std::size_t(width) * 4;
        int runsRow = -1; // the frame row that `runs` were found for
        bool sparse = false;
        bool manyRuns = false;
        for (int y = clip.t + from; y < clip.t + to; ++y) {
            // A row whose runs are those of the row before (as in most regions) is drawn as
            // that row was.
            if (runsRow < 0 || !within || !within->sameRow(y, runsRow)) {
                runsOf(y, runs);
                runsRow = y;
                // Drawn packed when the runs are many and short (each would cost its own
                // groups), or cover less than half of the groups they touch.
                int covered = 0;
                int touched = 0;
                int touchedEnd = 0;
                for (std::size_t i = 0; i < runs.size(); i += 2) {
                    covered += runs[i + 1] - runs[i];
                    const int g0 = std::max(runs[i] / kGroup, touchedEnd);
                    touchedEnd = (runs[i + 1] + kGroup - 1) / kGroup;
                    touched += std::max(0, touchedEnd - g0);
                }
                const int runCount = int(runs.size() / 2);
                sparse = !kept && ((runCount >= 16 && covered < 4 * runCount) ||
                                   2 * covered < kGroup * touched);
                // Many runs, close together: the row is mixed whole from the first to the
                // last, which costs less than mixing each run's groups on their own.
                manyRuns = !sparse && runCount > 8;
                if (sparse) {
                    wanted.clear();
                    for (std::size_t i = 0; i < runs.size(); i += 2)
                        for (int x = runs[i]; x < runs[i + 1]; ++x)
                            wanted.push_back(x);
                    if (wanted != packedAt) {
                        packedAt.swap(wanted);
                        packedFirst.clear();
                        packedWeight.clear();
                        for (const int x : packedAt) {
                            packedFirst.push_back(columns.first[std::size_t(x)]);
                            packedWeight.push_back(columns.weight[std::size_t(x)]);
                        }
                        setColumns(packed, packedFirst.data(), packedWeight.data(), covered,
                                   picture.width());
                        for (int s = 0; s < 2; ++s) {
                            packedFiltered[s].resize(std::size_t(covered) * 4);
                            packedRow[s] = -1;
                        }
                        packedMixed.resize(std::size_t(covered) * 4);
                    }
                }
            }
            if (runs.empty())
                continue;
            const std::size_t row = std::size_t(y - target.t);
            const int r = rowFirst[row];
            const int weight = rowWeight[row];
            if (sparse) {
                const int covered = packed.width;
                const int lower = weight == 0 ? packedSlotFor(r, r + 1) : packedSlotFor(r + 1, r);
                const int upper = weight == 0 || weight == 256 ? lower : packedSlotFor(r, r + 1);
                mixDown(packedFiltered[upper].data(), packedFiltered[lower].data(), weight, covered,
                        wideGroupsOf(packed), packedMixed.data());
                Pixel* __restrict out = frame.row(y) + clip.l;
                const int* __restrict at = packedAt.data();
                const auto* __restrict in = packedMixed.data();
                if (mix) {
                    for (int i = 0; i < covered; ++i)
                        mixInto(out + at[i], in + 4 * i, 1);
                    continue;
                }
                for (int i = 0; i < covered; ++i)
                    std::memcpy(out + at[i], in + 4 * i, 4);
                continue;
            }
            // Row r alone (weight 0) or row r + 1 alone (256) needs only that row filtered.
            const int lower = kept ? 0 : weight == 0 ? slotFor(r, r + 1) : slotFor(r + 1, r);
            const int upper = weight == 0 || weight == 256 ? lower : kept ? 1 : slotFor(r, r + 1);
            const std::uint16_t* up;
            const std::uint16_t* down;
            if (kept) {
                down = kept->rows.data() + rowSize * std::size_t(weight == 0 ? r : r + 1);
                up = upper == lower ? down : kept->rows.data() + rowSize * std::size_t(r);
            } else if (manyRuns) {
                ensureFiltered(lower, runs.front(), runs.back());
                if (upper != lower)
                    ensureFiltered(upper, runs.front(), runs.back());
                up = filtered[upper].data();
                down = filtered[lower].data();
            } else {
                for (std::size_t i = 0; i < runs.size(); i += 2) {
                    ensureFiltered(lower, runs[i], runs[i + 1]);
                    if (upper != lower)
                        ensureFiltered(upper, runs[i], runs[i + 1]);
                }
                up = filtered[upper].data();
                down = filtered[lower].data();
            }
            Pixel* out = frame.row(y) + clip.l;
            // Columns [a, b) of the row, starting at a group's first column, mixed into `to`
            // (the row's first column).
            auto mixColumns = [&](int a, int b, std::uint8_t* to) {
                const int wide = std::max(0, std::min(wideGroups, b / kGroup) - a / kGroup);
                mixDown(up + 4 * a, down + 4 * a, weight, b - a, wide, to + 4 * a);
            };
            auto* outBytes = reinterpret_cast<std::uint8_t*>(out);
            if (manyRuns) {
                // Mixed once from the first run to the last, and each run put in place: short
                // runs one pixel at a time (into the cache: they are few bytes each).
                const int lo = runs.front() / kGroup * kGroup;
                const int hi = std::min(width, (runs.back() + kGroup - 1) / kGroup * kGroup);
                mixColumns(lo, hi, mixed.data());
                for (std::size_t i = 0; i < runs.size(); i += 2) {
                    const int runFrom = runs[i];
                    const int runTo = runs[i + 1];
                    if (mix) {
                        mixInto(out + runFrom, mixed.data() + 4 * runFrom, runTo - runFrom);
                        continue;
                    }
                    if (runTo - runFrom >= 16) {
                        std::memcpy(out + runFrom, mixed.data() + 4 * runFrom,
                                    std::size_t(runTo - runFrom) * 4);
                        continue;
                    }
                    for (int x = runFrom; x < runTo; ++x)
                        std::memcpy(out + x, mixed.data() + 4 * x, 4);
                }
                continue;
            }
            for (std::size_t i = 0; i < runs.size(); i += 2) {
                const int runFrom = runs[i];
                const int runTo = runs[i + 1];
                const int lo = runFrom / kGroup * kGroup;
                const int hi = std::min(width, (runTo + kGroup - 1) / kGroup * kGroup);
                if (mix) {
                    mixColumns(lo, hi, mixed.data());
                    mixInto(out + runFrom, mixed.data() + 4 * runFrom, runTo - runFrom);
                    continue;
                }
                if (streamed) {
                    mixColumns(lo, hi, mixed.data());
                    storeStreamed(out + runFrom, mixed.data() + 4 * runFrom, runTo - runFrom);
                    continue;
                }
                // The whole groups of the run straight into the frame; the groups it covers
                // in part at its ends through `mixed`.
                const int a = (runFrom + kGroup - 1) / kGroup * kGroup;
                const int b = runTo == width ? width : runTo / kGroup * kGroup;
                if (a >= b) {
                    mixColumns(lo, hi, mixed.data());
                    std::memcpy(out + runFrom, mixed.data() + 4 * runFrom,
                                std::size_t(runTo - runFrom) * 4);
                    continue;
                }
                mixColumns(a, b, outBytes);
                if (lo < a) {
                    mixColumns(lo, a, mixed.data());
                    std::memcpy(out + runFrom, mixed.data() + 4 * runFrom,
                                std::size_t(a - runFrom) * 4);
                }
                if (b < runTo) {
                    mixColumns(b, hi, mixed.data());
                    std::memcpy(out + b, mixed.data() + 4 * b, std::size_t(runTo - b) * 4);
                }
            }
        }
        if (streamed && !mix)
            finishStreamedStores();
    }
};

// Makes `kept` hold every source row that the visible rows of the target read, filtered across
// for `columns`: rows filtered for other columns are let go first.
void keepRows(KeptRows& kept, const Picture& picture, const SourceWindow& window, const Box& target,
              const Box& clip, const Columns& columns, const std::vector<int>& rowFirst,
              const std::vector<int>& rowWeight)
{
    const bool same = kept.bits == picture.bits() && kept.pictureWidth == picture.width() &&
                      kept.pictureHeight == picture.height() && kept.x == window.x &&
                      kept.width == window.width && kept.target == target && kept.clip == clip;
    const std::size_t rowSize = std::size_t(columns.width) * 4;
    if (!same) {
        kept.bits = picture.bits();
        kept.pictureWidth = picture.width();
        kept.pictureHeight = picture.height();
        kept.x = window.x;
        kept.width = window.width;
        kept.target = target;
        kept.clip = clip;
        kept.rows.resize(rowSize * std::size_t(picture.height()));
        kept.filtered.assign(std::size_t(picture.height()), 0);
    }
    thread_local std::vector<int> rowsMissing;
    std::vector<int>& missing = rowsMissing; // the helper thread sees this thread's
    missing.clear();
    auto need = [&](int r) {
        if (!kept.filtered[std::size_t(r)]) {
            kept.filtered[std::size_t(r)] = 1;
            missing.push_back(r);
        }
    };
    for (int y = clip.t; y < clip.b; ++y) {
        const std::size_t row = std::size_t(y - target.t);
        if (rowWeight[row] < 256)
            need(rowFirst[row]);
        if (rowWeight[row] > 0)
            need(rowFirst[row] + 1);
    }
    const int groups = (columns.width + kGroup - 1) / kGroup;
    inTwoBands(columns.width, int(missing.size()), kLargeFrom, [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const int r = missing[std::size_t(i)];
            filterColumns(columns, picture.row(r), picture.width(), 0, groups,
                          kept.rows.data() + rowSize * std::size_t(r));
        }
    });
}

} // namespace

void drawPictureWindow(const Picture& picture, const SourceWindow& window, Picture& frame,
                       const Box& target, const ClipRegion* within, KeptRows* kept,
                       const FrameMix* mix)
{
    if (within && (within->width() != frame.width() || within->height() != frame.height()))
        within = nullptr;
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
    setColumns(columns, allFirst.data() + visible, allWeight.data() + visible, width,
               picture.width());

    const int height = clip.b - clip.t;
    const bool large = (long long)width * height >= kLargeFrom;
    if (kept)
        keepRows(*kept, picture, window, target, clip, columns, rowFirst, rowWeight);
    const WindowDrawing drawing{picture,   frame,  clip, target, columns, rowFirst,
                                rowWeight, within, kept, large,  mix};
    inTwoBands(width, height, kLargeFrom,
               [&](int firstRow, int endRow) { drawing.drawRows(firstRow, endRow); });
}

void drawPictureWindowCopied(const Picture& picture, const SourceWindow& window, const Box& target,
                             const Box& s, Picture& frame, const Box& d, const ClipRegion* within)
{
    if (within && (within->width() != frame.width() || within->height() != frame.height()))
        within = nullptr;
    if (picture.isNull() || frame.isNull() || target.isEmpty() || s.isEmpty() || d.isEmpty() ||
        window.width <= 0 || window.height <= 0)
        return;
    // The part of `d` that takes its pixels from the target box inside the image (of the
    // frame's size).
    const Box from = target.clipped(frame.width(), frame.height());
    const Box clip = copyDestinationOf(s, d, from, Size{frame.width(), frame.height()});
    if (clip.isEmpty())
        return;

    // Each pixel of the part is drawn with the taps of the pixel of the target it takes.
    thread_local Columns columns;
    thread_local std::vector<int> allFirst, allWeight, allRowFirst, allRowWeight;
    thread_local std::vector<int> first, weight, rowFirst, rowWeight;
    makeTaps(allFirst, allWeight, target.width(), window.x, window.width, picture.width());
    makeTaps(allRowFirst, allRowWeight, target.height(), window.y, window.height, picture.height());
    const int width = clip.r - clip.l;
    const int height = clip.b - clip.t;
    first.resize(std::size_t(width));
    weight.resize(std::size_t(width));
    for (int x = 0; x < width; ++x) {
        const int i =
            s.l + stretchSourceOffset(clip.l + x - d.l, d.width(), s.width(), false) - target.l;
        first[std::size_t(x)] = allFirst[std::size_t(i)];
        weight[std::size_t(x)] = allWeight[std::size_t(i)];
    }
    rowFirst.resize(std::size_t(height));
    rowWeight.resize(std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const int i =
            s.t + stretchSourceOffset(clip.t + y - d.t, d.height(), s.height(), false) - target.t;
        rowFirst[std::size_t(y)] = allRowFirst[std::size_t(i)];
        rowWeight[std::size_t(y)] = allRowWeight[std::size_t(i)];
    }
    setColumns(columns, first.data(), weight.data(), width, picture.width());
    const bool large = (long long)width * height >= kLargeFrom;
    const WindowDrawing drawing{picture,   frame,  clip,    clip,  columns, rowFirst,
                                rowWeight, within, nullptr, large, nullptr};
    inTwoBands(width, height, kLargeFrom,
               [&](int firstRow, int endRow) { drawing.drawRows(firstRow, endRow); });
}

} // namespace gf
