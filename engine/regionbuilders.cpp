/*
 * Fills a ClipRegion with the shapes of the bars, shred, speckle and random-squares masks. Each of
 * the first three runs one generic part twice: once along rows, and once with width and height
 * exchanged. For the second run the lambda passed as `add` puts the coordinates back in column,
 * row order. The random builders draw from the caller's RandomSource in a fixed order, so a source
 * seeded alike gives the same region.
 */
#include "engine/regionbuilders.h"

#include "engine/geometry.h"

#include <algorithm>
#include <vector>

namespace gf
{

namespace
{

// One part of the bars builder, written for rows (bars across the width). For the columns part
// the caller exchanges the axes through `add`, which receives (along, across) rectangles:
// [a0, a1) along the bar and [c0, c1) across it.
template <typename Add> void barsPart(int W, int H, int a, int code, int s, Add add)
{
    if (code == 0)
        return;
    // While a is at most W, the bars are 5-row stripes every 10 rows that grow from one side. When
    // a comes within s of W it snaps to W, so the step fills the side. Code 3 alternates
    // right-grown and left-grown stripes.
    if (a <= W) {
        if (a + s > W)
            a = W;
        for (int i = 0; i < H + 5; i += 10) {
            switch (code) {
            case 1:
            case 5:
                add(W - a, W, i, i + 5);
                break;
            case 2:
            case 4:
                add(0, a, i, i + 5);
                break;
            case 3:
                add(W - a, W, i, i + 5);
                add(0, a, i + 5, i + 10);
                break;
            default:
                break;
            }
        }
        return;
    }
    // Past W, every other 5-row stripe is added whole, and the stripes between grow by a - W from
    // one side: a 1.5W fills half of each. Code 3 adds only the whole stripes.
    for (int i = 5; i < H + 5; i += 10) {
        add(0, W, i - 5, i);
        switch (code) {
        case 1:
        case 4:
            add(2 * W - a, W, i, i + 5);
            break;
        case 2:
        case 5:
            add(0, a - W, i, i + 5);
            break;
        default:
            break;
        }
    }
}

// e + Random(c) - Random(c), the first draw added, the second subtracted.
int jittered(int e, int c, RandomSource& random)
{
    // The two draws are taken in this order, so the source's sequence stays fixed. The result lies
    // within c - 1 of e, and equals e when c is 0 or less.
    const int plus = random.below(c);
    const int minus = random.below(c);
    return e + plus - minus;
}

template <typename Add> void shredPart(int W, int H, int a, int code, RandomSource& random, Add add)
{
    if (code == 0)
        return;
    // The jitter bound is W/7 until a reaches W, then 0, so the final step has straight edges.
    const int c = a < W ? W / 7 : 0;
    // Strips are 5 to 9 rows thick but start every 5 rows, so neighbours touch or overlap.
    const int thickness = 5 + H % 5;
    for (int off = 0; off < H; off += 5) {
        const int t = off;
        const int b = off + thickness;
        switch (code) {
        case 1:
            add(jittered(W - a, c, random), W, t, b);
            break;
        case 2:
            add(0, jittered(a, c, random), t, b);
            break;
        case 3: {
            add(jittered(W - a, c, random) / 2, W / 2, t, b);
            add(W / 2, jittered(W + a, c, random) / 2, t, b);
            break;
        }
        case 4: {
            add(W - jittered(a, c, random) / 2, W, t, b);
            add(0, jittered(a, c, random) / 2, t, b);
            break;
        }
        default:
            break;
        }
    }
}

template <typename Add>
void specklePart(int W, int H, int x, int code, RandomSource& random, Add add)
{
    if (code == 0)
        return;
    // e is a tenth of W until x reaches W, then 0. That makes f 2 and n 0, so only the plain band
    // is added.
    const int e = x < W ? W / 10 : 0;
    const int f = std::max(e / 20, 2);
    const int n = e / f;
    const int threshold = (3 * e / f) / 4;
    // Rows step by f/2 while each band is f tall, so consecutive bands overlap.
    for (int s = 0; s < H; s += f / 2) {
        if (code == 1)
            add(W - x, W, s, s + f);
        else
            add(0, x, s, s + f);
        // Cell i lies i cells out from the band's edge. Cells up to the threshold are chosen when
        // the draw is 0 or 1 (always for i up to 2); farther cells are chosen only when it is 0.
        // With W 1000: e 100, f 5, n 20, threshold 15.
        for (int i = n; i >= 1; --i) {
            const int draw = random.below(i);
            const bool chosen = i <= threshold ? draw <= 1 : draw == 0;
            if (!chosen)
                continue;
            if (code == 1)
                add(W - x - f * i, W - x - f * i + f, s, s + f);
            else
                add(x + f * i - f, x + f * i, s, s + f);
        }
    }
}

} // namespace

void buildBars(ClipRegion& region, int W, int H, int a, int b, int hc, int vc, int s)
{
    barsPart(W, H, a, hc, s,
             [&](int c0, int c1, int r0, int r1) { region.addRect(c0, r0, c1, r1); });
    // The columns part's bars are tall and thin, and share a few ranges of rows: the bars of
    // each range are put into one row, which then goes into every row of the range (row by row
    // through memory, rather than down each bar).
    thread_local std::vector<Box> columnBars;
    columnBars.clear();
    barsPart(H, W, b, vc, s, [&](int r0, int r1, int c0, int c1) {
        columnBars.push_back(Box{c0, r0, c1, r1});
    });
    if (columnBars.empty())
        return;
    // Sorting by top, then bottom, puts bars sharing a row range next to each other; the stable
    // sort keeps their order within a range.
    std::stable_sort(columnBars.begin(), columnBars.end(),
                     [](const Box& x, const Box& y) { return x.t != y.t ? x.t < y.t : x.b < y.b; });
    thread_local ClipRegion bars;
    bars.reset(region.width(), 1);
    for (std::size_t i = 0; i < columnBars.size(); ++i) {
        const Box& bar = columnBars[i];
        bars.addRect(bar.l, 0, bar.r, 1);
        // The last bar of a group with equal row ranges copies the gathered row into every row of
        // that range, then starts a fresh row.
        const bool last = i + 1 == columnBars.size() || columnBars[i + 1].t != bar.t ||
                          columnBars[i + 1].b != bar.b;
        if (last) {
            region.addRowOf(bars, 0, bar.t, bar.b);
            bars.reset(region.width(), 1);
        }
    }
}

void buildShred(ClipRegion& region, int W, int H, int a, int b, int hc, int vc,
                RandomSource& random)
{
    shredPart(W, H, a, hc, random,
              [&](int c0, int c1, int r0, int r1) { region.addRect(c0, r0, c1, r1); });
    shredPart(H, W, b, vc, random,
              [&](int r0, int r1, int c0, int c1) { region.addRect(c0, r0, c1, r1); });
}

void buildSpeckle(ClipRegion& region, int W, int H, int x, int y, int hc, int vc,
                  RandomSource& random)
{
    specklePart(W, H, x, hc, random,
                [&](int c0, int c1, int r0, int r1) { region.addRect(c0, r0, c1, r1); });
    specklePart(H, W, y, vc, random,
                [&](int r0, int r1, int c0, int c1) { region.addRect(c0, r0, c1, r1); });
}

int buildRandomSquares(ClipRegion& region, int W, int H, int p, RandomSource& random)
{
    // The spacing grows with p and with the smaller side: p 50 on 800 by 600 gives 5 + 12 = 17. It
    // never drops below 1, so the loops always advance.
    const int d = std::max(p / 10 + std::min(W, H) / 50, 1);
    for (int cx = 0; cx < W; cx += d) {
        for (int cy = 0; cy < H; cy += d) {
            // Each grid point is picked with chance p in 100, so p 100 picks all of them and p 0
            // picks none. A picked square reaches d to each side, so neighbouring squares overlap.
            if (random.below(100) < p)
                region.addRect(cx - d, cy - d, cx + d, cy + d);
        }
    }
    return d;
}

} // namespace gf
