// The drawing of a moving picture at one moment: bilinear filtering in two passes, across and
// then down. Each source row the frame needs is filtered across once, into one of two rows at
// the target's width (neighbouring target rows mostly read the same two source rows); every
// target row is then those two rows mixed with its weight. The rows between the passes are
// pixels like the picture's, rounded to a level, so each pass reads and writes a byte a channel.
// Both passes work on whole registers of pixels, with the positions and weights of the
// columns worked out once for the frame; on an x86-64 processor with AVX2 they take four times
// as many pixels at a time (multiplying bytes by byte weights, pairs summed), with the same
// arithmetic, so both draw the same pixels. A frame of three megapixels or more is drawn in two
// bands of rows at once.
//
// Weights are 127ths (both of a pair then fit a signed byte, and a pixel alone is a pair of
// 127 and 0, so no weight needs a case of its own). Each pass is off from exact filtering by
// its weight's error (at most 1/254 of the step between the two neighbours, a level) and its
// rounding (half a level, and the division by 127 done as a multiplication by 258/32768 adds
// at most 0.012): at most 1.516 a pass. The pass down mixes two rows each that far off, and
// adds its own: a channel is at most 3.04 levels from exact bilinear filtering, and on a photo,
// whose neighbours rarely differ by much, about a third of a level on average.

#include "engine/motion.h"

#include "engine/clipregion.h"
#include "engine/fademix.h"
#include "engine/rectcopy.h"
#include "engine/rowbands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// On an x86-64 processor with AVX2, both passes have a second form that takes eight pixels at
// a time, and the pass across picks each group of eight columns' pixels out of two or four
// registers (GCC's shuffles with an index that is only known when the program runs; the processor
// is asked once, when the first frame is drawn).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GF_WIDE_PASSES 1
#else
#define GF_WIDE_PASSES 0
#endif

namespace gf
{

namespace
{

// A weight of 127: the whole of a pixel.
constexpr int kWhole = 127;

// Eight bytes: two pixels. Sixteen bytes: eight 16-bit lanes, two 64-bit lanes.
typedef std::uint8_t Bytes8 __attribute__((vector_size(8)));
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint16_t Lanes8 __attribute__((vector_size(16)));
typedef std::uint64_t Halves2 __attribute__((vector_size(16)));
#if GF_WIDE_PASSES
// Thirty-two bytes: eight pixels, sixteen 16-bit lanes; one AVX2 register.
typedef std::uint32_t Pixels8 __attribute__((vector_size(32)));
typedef char Chars32 __attribute__((vector_size(32)));
typedef short Shorts16 __attribute__((vector_size(32)));
#endif

// x / 127 rounded, for x up to 255 * 127, as (x * 258 + 16384) >> 15 (what the wide passes'
// rounded multiplication gives) in 16-bit steps: 258/32768 is 1/127 within 1/16384.
inline std::uint16_t levelOf(std::uint16_t x)
{
    return std::uint16_t((x + ((x + 8192u) >> 7)) >> 7);
}

inline Lanes8 levelsOf(Lanes8 x)
{
    return (x + ((x + 8192) >> 7)) >> 7;
}

// The sample positions along an axis for `count` target pixels that cover [start, start +
// length) of a source axis of `limit` pixels, sampled at the pixel centres: for each, the first
// of two neighbouring source pixels and the weight of the second, in 127ths (0 to 127). The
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
        // (s - f) * 127 rounded half away from zero, as std::lround() does, without its call:
        // the number is not negative.
        const double fraction = (s - f) * kWhole;
        int w = int(fraction);
        if (fraction - w >= 0.5)
            ++w;
        if (f >= limit - 1 && limit > 1) {
            // The last pixel: the one before it, with all the weight on the last.
            f = limit - 2;
            w = kWhole;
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
    // For each group of eight columns: how the pass across takes it (Reach), the group after
    // the last of the groups from it on that are taken the same way, their left neighbours
    // counted from the first's, and their weight pairs (127 - w, w) for each channel, columns
    // 1, 2, 5, 6 then 3, 4, 7, 8: the order in which the processor interleaves the two halves
    // of a register on their own.
    std::vector<std::uint8_t> reach;
    std::vector<int> sameUntil;
    std::vector<Pixels8> index;
    std::vector<Chars32> pairs;
#endif
};

// Source row `source` filtered across into `out`, four channels for each target column, alpha
// made opaque.
void filterAcross(const Pixel* __restrict source, int sourceWidth, int width,
                  const int* __restrict first, const int* __restrict weight,
                  const Lanes8* __restrict weights, std::uint8_t* __restrict out)
{
    if (sourceWidth == 1) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(source);
        for (int x = 0; x < width; ++x) {
            for (int i = 0; i < 4; ++i)
                out[4 * x + i] = i == 3 ? 255 : p[i];
        }
        return;
    }
    const Bytes8 opaque = {0, 0, 0, 255, 0, 0, 0, 255};
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        // Each column's two neighbours lie side by side: one 8-byte read each.
        std::uint64_t one, two;
        std::memcpy(&one, source + first[x], 8);
        std::memcpy(&two, source + first[x + 1], 8);
        const Bytes16 pairs = Bytes16(Halves2{one, two});
        // Column 1, then column 2: lefts, then rights.
        const Lanes8 lefts = __builtin_convertvector(
            __builtin_shufflevector(pairs, pairs, 0, 1, 2, 3, 8, 9, 10, 11), Lanes8);
        const Lanes8 rights = __builtin_convertvector(
            __builtin_shufflevector(pairs, pairs, 4, 5, 6, 7, 12, 13, 14, 15), Lanes8);
        const Lanes8 take = weights[x >> 1];
        const Lanes8 value = levelsOf(lefts * (kWhole - take) + rights * take);
        const Bytes8 bytes = __builtin_convertvector(value, Bytes8) | opaque;
        std::memcpy(out + 4 * x, &bytes, sizeof bytes);
    }
    for (; x < width; ++x) {
        const auto* l = reinterpret_cast<const std::uint8_t*>(source + first[x]);
        const int w = weight[x];
        for (int i = 0; i < 3; ++i)
            out[4 * x + i] =
                std::uint8_t(levelOf(std::uint16_t(l[i] * (kWhole - w) + l[i + 4] * w)));
        out[4 * x + 3] = 255;
    }
}

// Two filtered rows mixed down into a frame row: upper * (127 - weight) + lower * weight, in
// 127ths, rounded.
inline void mixDownRow(const std::uint8_t* __restrict upper, const std::uint8_t* __restrict lower,
                       int weight, int width, std::uint8_t* __restrict out)
{
    const int count = width * 4;
    if (weight == 0 || weight == kWhole) {
        std::memcpy(out, weight == 0 ? upper : lower, std::size_t(count));
        return;
    }
    int i = 0;
    const Lanes8 take = Lanes8{} + std::uint16_t(weight);
    const Lanes8 keep = Lanes8{} + std::uint16_t(kWhole - weight);
    for (; i + 8 <= count; i += 8) {
        Bytes8 a, b;
        std::memcpy(&a, upper + i, 8);
        std::memcpy(&b, lower + i, 8);
        const Lanes8 value = levelsOf(__builtin_convertvector(a, Lanes8) * keep +
                                      __builtin_convertvector(b, Lanes8) * take);
        const Bytes8 bytes = __builtin_convertvector(value, Bytes8);
        std::memcpy(out + i, &bytes, sizeof bytes);
    }
    for (; i < count; ++i)
        out[i] =
            std::uint8_t(levelOf(std::uint16_t(upper[i] * (kWhole - weight) + lower[i] * weight)));
}

#if GF_WIDE_PASSES

bool widePasses()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

// Each 16-bit lane's 127ths rounded to a level: the rounded high half of its product with
// 258 (x * 258 / 32768, rounded).
__attribute__((target("avx2"))) inline Shorts16 levelsOfWide(Shorts16 x)
{
    return __builtin_ia32_pmulhrsw256(x, Shorts16{} + 258);
}

// How the wide pass across takes a group of eight columns, by how far from the first column's
// left neighbour the others' lie: within eight pixels (the group's pixels are picked out of
// two registers), within sixteen (out of four), or further (the group is filtered two columns
// at a time). The pixel after the last that a group may read must still be in the row.
enum Reach : std::uint8_t { kFar, kWithin8, kWithin16 };

// Groups [0, groups) of eight columns filtered across, all of them within `span` (8 or 16);
// `index` and `pairs` as in Columns.
template <int span>
__attribute__((target("avx2"))) void
filterAcrossWide(const Pixel* __restrict source, const int* __restrict first,
                 const Pixels8* __restrict index, const Chars32* __restrict pairs, int groups,
                 std::uint8_t* __restrict out)
{
    const Pixels8 opaque = Pixels8{} + 0xff000000u;
    for (int g = 0; g < groups; ++g) {
        const Pixel* from = source + first[8 * g];
        // The row's pixels half a kilobyte on, asked for ahead: each row is read once a frame
        // and seldom still in the nearest caches.
        __builtin_prefetch(from + 128);
        Pixels8 here, next, at;
        std::memcpy(&here, from, sizeof here);
        std::memcpy(&next, from + 1, sizeof next);
        std::memcpy(&at, index + g, sizeof at);
        Chars32 lefts, rights;
        if (span == 8) {
            lefts = Chars32(__builtin_shuffle(here, at));
            rights = Chars32(__builtin_shuffle(next, at));
        } else {
            // The shuffles take the index's low three bits: each of the two registers of
            // pixels gives the columns whose neighbours it holds.
            Pixels8 there, after;
            std::memcpy(&there, from + 8, sizeof there);
            std::memcpy(&after, from + 9, sizeof after);
            const auto far = at > 7;
            lefts = Chars32(far ? __builtin_shuffle(there, at) : __builtin_shuffle(here, at));
            rights = Chars32(far ? __builtin_shuffle(after, at) : __builtin_shuffle(next, at));
        }
        // Each channel's left and right side by side: columns 1, 2, 5, 6, then 3, 4, 7, 8.
        const Chars32 low = __builtin_ia32_punpcklbw256(lefts, rights);
        const Chars32 high = __builtin_ia32_punpckhbw256(lefts, rights);
        const Shorts16 a = levelsOfWide(__builtin_ia32_pmaddubsw256(low, pairs[2 * g]));
        const Shorts16 b = levelsOfWide(__builtin_ia32_pmaddubsw256(high, pairs[2 * g + 1]));
        // Narrowing the two halves of each register on their own puts the columns in order.
        const Pixels8 bytes = Pixels8(__builtin_ia32_packuswb256(a, b)) | opaque;
        std::memcpy(out + 32 * g, &bytes, sizeof bytes);
    }
}

// mixDownRow, eight pixels at a time.
__attribute__((target("avx2"))) void mixDownWide(const std::uint8_t* __restrict upper,
                                                 const std::uint8_t* __restrict lower, int weight,
                                                 int width, std::uint8_t* __restrict out)
{
    const int groups = weight == 0 || weight == kWhole ? 0 : width / 8;
    Chars32 pair;
    for (int i = 0; i < 32; i += 2) {
        pair[i] = char(kWhole - weight);
        pair[i + 1] = char(weight);
    }
    for (int g = 0; g < groups; ++g) {
        Chars32 a, b;
        std::memcpy(&a, upper + 32 * g, sizeof a);
        std::memcpy(&b, lower + 32 * g, sizeof b);
        const Shorts16 low =
            levelsOfWide(__builtin_ia32_pmaddubsw256(__builtin_ia32_punpcklbw256(a, b), pair));
        const Shorts16 high =
            levelsOfWide(__builtin_ia32_pmaddubsw256(__builtin_ia32_punpckhbw256(a, b), pair));
        const Chars32 bytes = __builtin_ia32_packuswb256(low, high);
        std::memcpy(out + 32 * g, &bytes, sizeof bytes);
    }
    const int done = 8 * groups;
    mixDownRow(upper + 4 * done, lower + 4 * done, weight, width - done, out + 4 * done);
}

#endif

void mixDown(const std::uint8_t* upper, const std::uint8_t* lower, int weight, int width,
             std::uint8_t* out)
{
#if GF_WIDE_PASSES
    if (widePasses()) {
        mixDownWide(upper, lower, weight, width, out);
        return;
    }
#endif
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
                   std::uint8_t* out)
{
    for (int g = g0; g < g1;) {
        int end = g1;
#if GF_WIDE_PASSES
        end = std::min(g1, columns.sameUntil[std::size_t(g)]);
        const Reach reach = Reach(columns.reach[std::size_t(g)]);
        if (reach != kFar) {
            (reach == kWithin8 ? filterAcrossWide<8>
                               : filterAcrossWide<16>)(source, columns.first.data() + kGroup * g,
                                                       columns.index.data() + g,
                                                       columns.pairs.data() + 2 * g, end - g,
                                                       out + 4 * kGroup * g);
            g = end;
            continue;
        }
#endif
        const int from = kGroup * g;
        const int to = std::min(columns.width, kGroup * end);
        filterAcross(source, sourceWidth, to - from, columns.first.data() + from,
                     columns.weight.data() + from, columns.weights.data() + from / 2,
                     out + 4 * from);
        g = end;
    }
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
    // The last group, when it is not whole, is never taken wide.
    const int groups = (width + kGroup - 1) / kGroup;
    columns.reach.assign(std::size_t(groups), kFar);
    columns.sameUntil.resize(std::size_t(groups));
    columns.index.resize(std::size_t(groups));
    columns.pairs.resize(std::size_t(groups) * 2);
    if (widePasses()) {
        const int* f = columns.first.data();
        const int* w = columns.weight.data();
        for (int g = 0; g < width / kGroup; ++g) {
            const int base = f[8 * g];
            Pixels8 at;
            int lowest = 0, highest = 0;
            for (int k = 0; k < 8; ++k) {
                const int d = f[8 * g + k] - base;
                lowest = std::min(lowest, d);
                highest = std::max(highest, d);
                at[k] = std::uint32_t(d);
            }
            if (lowest < 0)
                continue;
            if (highest <= 7 && base + 8 < pictureWidth)
                columns.reach[std::size_t(g)] = kWithin8;
            else if (highest <= 15 && base + 16 < pictureWidth)
                columns.reach[std::size_t(g)] = kWithin16;
            else
                continue;
            std::memcpy(&columns.index[std::size_t(g)], &at, sizeof at);
            // Columns 1, 2, 5, 6 in the first register, 3, 4, 7, 8 in the second.
            static const int order[2][4] = {{0, 1, 4, 5}, {2, 3, 6, 7}};
            for (int h = 0; h < 2; ++h) {
                Chars32 pair;
                for (int k = 0; k < 4; ++k) {
                    const int c = w[8 * g + order[h][k]];
                    for (int i = 0; i < 4; ++i) {
                        pair[8 * k + 2 * i] = char(kWhole - c);
                        pair[8 * k + 2 * i + 1] = char(c);
                    }
                }
                columns.pairs[std::size_t(2 * g + h)] = pair;
            }
        }
    }
    for (int g = groups - 1; g >= 0; --g) {
        const bool same =
            g + 1 < groups && columns.reach[std::size_t(g + 1)] == columns.reach[std::size_t(g)];
        columns.sameUntil[std::size_t(g)] = same ? columns.sameUntil[std::size_t(g + 1)] : g + 1;
    }
#else
    (void)pictureWidth;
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
        // Two source rows filtered across, in part or whole: for each slot, the row it is kept
        // for and the groups of columns filtered for it so far, as [first, end) pairs in order.
        std::vector<std::uint8_t> filtered[2];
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
        std::vector<std::uint8_t> packedFiltered[2];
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
                const int upper = weight == 0 || weight == kWhole ? lower : packedSlotFor(r, r + 1);
                mixDown(packedFiltered[upper].data(), packedFiltered[lower].data(), weight, covered,
                        packedMixed.data());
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
            // Row r alone (weight 0) or row r + 1 alone (127) needs only that row filtered.
            const int lower = kept ? 0 : weight == 0 ? slotFor(r, r + 1) : slotFor(r + 1, r);
            const int upper = weight == 0 || weight == kWhole ? lower
                              : kept                          ? 1
                                                              : slotFor(r, r + 1);
            const std::uint8_t* up;
            const std::uint8_t* down;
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
                mixDown(up + 4 * a, down + 4 * a, weight, b - a, to + 4 * a);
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
        if (rowWeight[row] < kWhole)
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
