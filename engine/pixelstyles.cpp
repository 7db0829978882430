// The pixel effects: the fade (style 118) and the four pivots (styles 119 to 122), which work
// on the rows of the frame directly; and style 0, the cut.

#include "engine/fademix.h"
#include "engine/pivotturn.h"
#include "engine/stylesteps.h"

#include <algorithm>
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
        std::memcpy(f.frame.row(row), f.newImage.row(row), size_t(f.W) * sizeof(Pixel));
    f.cut = true;
}

void fade(StyleFrame& f)
{
    // Every byte of a pixel (blue, green, red and the 255 of alpha) mixed on its own, in 16-bit
    // lanes the vectoriser can take eight or sixteen at a time.
    const std::uint16_t keep = std::uint16_t(100 - f.p);
    const std::uint16_t take = std::uint16_t(f.p);
    const int bytes = f.W * 4;
    for (int row = f.rowFrom; row < f.rowTo; ++row) {
        auto* out = reinterpret_cast<unsigned char*>(f.frame.row(row));
        const auto* from = reinterpret_cast<const unsigned char*>(f.oldImage ? f.oldImage->row(row)
                                                                             : f.frame.row(row));
        const auto* in = reinterpret_cast<const unsigned char*>(f.newImage.row(row));
        mixRow(out, from, in, bytes, keep, take);
        if (f.drawnSpans) {
            f.drawnSpans[2 * row] = 0;
            f.drawnSpans[2 * row + 1] = f.W;
        }
    }
}

namespace
{

// Copies the pixels of the new image at `offset` into a piece of a frame row.
inline void storeCached(Pixel* out, const Pixel* base, const int* offset, int n)
{
    for (int k = 0; k < n; ++k)
        out[k] = base[offset[k]];
}

// The same for a large frame, too large to stay in the cache until the screen takes it: the
// pixels are stored past the cache where the processor can, and the writes then need no read
// of the memory they replace. The caller ends its frame with finishStreamedStores().
inline void storeStreamed(Pixel* out, const Pixel* base, const int* offset, int n)
{
    int k = 0;
#if defined(__SSE2__)
    typedef long long Lanes __attribute__((vector_size(16)));
    typedef unsigned int Pixels4 __attribute__((vector_size(16)));
    for (; k < n && (reinterpret_cast<std::uintptr_t>(out + k) & 15) != 0; ++k)
        out[k] = base[offset[k]];
    for (; k + 4 <= n; k += 4) {
        const Pixels4 four = {base[offset[k]], base[offset[k + 1]], base[offset[k + 2]],
                              base[offset[k + 3]]};
#if defined(__clang__)
        __builtin_nontemporal_store(Lanes(four), reinterpret_cast<Lanes*>(out + k));
#else
        __builtin_ia32_movntdq(reinterpret_cast<Lanes*>(out + k), Lanes(four));
#endif
    }
#endif
    storeCached(out + k, base, offset + k, n - k);
}

// Streamed stores are ordered only by a fence: the frame must be whole before another thread
// or the display server reads it.
inline void finishStreamedStores()
{
#if defined(__SSE2__)
    __builtin_ia32_sfence();
#endif
}

// The new image turned as `turn` says.
void pivot(StyleFrame& f, const PivotTurn& turn)
{
    const double theta = turn.theta;
    const double c = turn.c;
    const double s = turn.s;
    const int cx = turn.cx;
    const int cy = turn.cy;
    const int W = f.W;
    const int from = f.rowFrom, to = f.rowTo;
    // dx cos θ and dx sin θ of every column, the same products the formula takes; a large
    // frame is drawn in many tiles of rows, which share them.
    thread_local std::vector<double> columnCos;
    thread_local std::vector<double> columnSin;
    thread_local int tableWidth = -1, tableCx = 0;
    thread_local double tableTheta = -1;
    if (tableWidth != W || tableCx != cx || tableTheta != theta) {
        columnCos.resize(size_t(W));
        columnSin.resize(size_t(W));
        for (int col = 0; col < W; ++col) {
            const double dx = col - cx;
            columnCos[size_t(col)] = dx * c;
            columnSin[size_t(col)] = dx * s;
        }
        tableWidth = W;
        tableCx = cx;
        tableTheta = theta;
    }
    // Both source coordinates grow with the column (cos and sin are not negative), so in every
    // row the columns with a source pixel inside the image form one run [lo, hi).
    thread_local std::vector<int> runs;
    runs.resize(size_t(to - from) * 2);
    for (int i = from; i < to; ++i) {
        int lo = 0;
        int hi = 0;
        if (f.turnSpans) {
            lo = f.turnSpans[2 * i];
            hi = f.turnSpans[2 * i + 1];
        } else {
            pivotRowSpan(turn, i, lo, hi);
        }
        runs[size_t(i - from) * 2] = lo;
        runs[size_t(i - from) * 2 + 1] = hi;
        if (f.drawnSpans) {
            f.drawnSpans[2 * i] = lo;
            f.drawnSpans[2 * i + 1] = hi;
        }
        if (f.oldImage) {
            // The old image where the turned picture does not reach; of a frame that was the
            // old image outside [was, wasEnd), only there.
            const int was = f.shownSpans ? std::min(f.shownSpans[2 * i], W) : 0;
            const int wasEnd = f.shownSpans ? std::clamp(f.shownSpans[2 * i + 1], was, W) : W;
            Pixel* out = f.frame.row(i);
            const Pixel* old = f.oldImage->row(i);
            if (const int end = std::min(lo, wasEnd); end > was)
                std::memcpy(out + was, old + was, size_t(end - was) * sizeof(Pixel));
            if (const int start = std::max(hi, was); wasEnd > start)
                std::memcpy(out + start, old + start, size_t(wasEnd - start) * sizeof(Pixel));
        }
    }
    // The turned picture is read along slanted lines, so the hardware cannot foresee which
    // parts of the new image come next. The rows are walked in strips of columns, which keeps
    // the reads of neighbouring rows close together, and the source positions of each piece
    // (a strip of one row) are computed a few pieces ahead and fetched into the cache before
    // they are copied. Walking few rows at a time (the caller hands a tile of rows) keeps the
    // pages the strips touch few enough for the processor to keep track of.
    constexpr int kStrip = 128;
    constexpr int kAhead = 8; // pieces between computing a piece's positions and copying it
    thread_local std::vector<int> ring;
    ring.resize(size_t(kStrip) * kAhead);
    int ringLo[kAhead];
    int ringCount[kAhead];
    const std::ptrdiff_t stride = f.newImage.stride() / std::ptrdiff_t(sizeof(Pixel));
    const Pixel* base = f.newImage.row(0);
    const int rows = to - from;
    const int strips = (W + kStrip - 1) / kStrip;
    const int pieces = rows * strips;
    auto prepare = [&](int piece) {
        const int slot = piece % kAhead;
        const int strip = (piece / rows) * kStrip;
        const int i = from + piece % rows;
        int* offset = ring.data() + size_t(slot) * kStrip;
        const int lo = std::max(runs[size_t(i - from) * 2], strip);
        const int hi = std::min(runs[size_t(i - from) * 2 + 1], strip + kStrip);
        ringLo[slot] = lo;
        ringCount[slot] = std::max(hi - lo, 0);
        const int dy = i - cy;
        const double dys = dy * s;
        const double dyc = dy * c;
        const int n = hi - lo;
        const double* cosAt = columnCos.data() + lo;
        const double* sinAt = columnSin.data() + lo;
        for (int k = 0; k < n; ++k) {
            const int sx = cx + nearestEven(cosAt[k] - dys);
            const int sy = cy + nearestEven(sinAt[k] + dyc);
            offset[k] = int(sy * stride) + sx;
        }
        for (int k = 0; k < n; k += 8)
            __builtin_prefetch(base + offset[k]);
    };
    for (int piece = 0; piece < std::min(kAhead, pieces); ++piece)
        prepare(piece);
    const bool streamed = f.largeFrame;
    for (int piece = 0; piece < pieces; ++piece) {
        const int slot = piece % kAhead;
        Pixel* out = f.frame.row(from + piece % rows) + ringLo[slot];
        const int* offset = ring.data() + size_t(slot) * kStrip;
        if (streamed)
            storeStreamed(out, base, offset, ringCount[slot]);
        else
            storeCached(out, base, offset, ringCount[slot]);
        if (piece + kAhead < pieces)
            prepare(piece + kAhead);
    }
    if (streamed)
        finishStreamedStores();
}

// Each pivot turns about its own corner.
void pivotAs(StyleFrame& f, int style)
{
    PivotTurn turn;
    pivotTurnOf(style, f.W, f.H, f.p, turn);
    pivot(f, turn);
}

} // namespace

void pivotFromTopLeft(StyleFrame& f)
{
    pivotAs(f, 119);
}
void pivotFromBottomLeft(StyleFrame& f)
{
    pivotAs(f, 120);
}
void pivotFromTopRight(StyleFrame& f)
{
    pivotAs(f, 121);
}
void pivotFromBottomRight(StyleFrame& f)
{
    pivotAs(f, 122);
}

} // namespace gf::steps
