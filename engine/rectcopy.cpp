/*
 * Scales pictures by nearest pixel and supplies the geometry of such copies. stretchSourceOffset
 * is the single mapping from destination offsets to source offsets. stretchCopy, copyDestinationOf
 * and addStretchCopyReads all use it, so what is copied, where it lands and what is read always
 * agree. stretchCopy works out each destination column's source column once, then walks the rows.
 * addStretchCopyReads records the same mapping as runs in a ClipRegion instead of copying pixels.
 */
#include "engine/rectcopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gf
{

int stretchSourceOffset(int i, int n, int m, bool mirror)
{
    // Samples at the centre of destination pixel i. With n 4 and m 2, i = 0..3 give 1*2/8 = 0, 6/8
    // = 0, 10/8 = 1 and 14/8 = 1. The 64-bit product keeps (2i + 1) * m from overflowing on large
    // spans.
    const int o = int((std::int64_t(2 * i + 1) * m) / (std::int64_t(2) * n));
    return mirror ? m - 1 - o : o;
}

Box copyDestinationOf(const Box& s, const Box& d, const Box& from, Size target)
{
    // Only destination pixels inside the target count. Each axis is worked out on its own, and the
    // result box is their product.
    const Box dc = d.clipped(target.width, target.height);
    if (s.isEmpty() || dc.isEmpty())
        return Box{};
    // The mappings are monotonic: the destinations of a span of sources are a span.
    auto span = [](int first, int end, int dStart, int n, int sStart, int m, int lo, int hi,
                   int& spanFirst, int& spanEnd) {
        // The span starts inverted (first at end, end at first), so an axis with no hit stays
        // empty.
        spanFirst = end;
        spanEnd = first;
        for (int i = first; i < end; ++i) {
            const int o = sStart + stretchSourceOffset(i - dStart, n, m, false);
            if (o >= lo && o < hi) {
                spanFirst = std::min(spanFirst, i);
                spanEnd = std::max(spanEnd, i + 1);
            }
        }
    };
    Box out;
    span(dc.l, dc.r, d.l, d.width(), s.l, s.width(), from.l, from.r, out.l, out.r);
    span(dc.t, dc.b, d.t, d.height(), s.t, s.height(), from.t, from.b, out.t, out.b);
    return out.isEmpty() ? Box{} : out;
}

void stretchCopy(const Picture& source, const Box& s, Picture& target, const Box& d, bool mirrorX,
                 bool mirrorY, int firstRow, int endRow, const Box& skip)
{
    if (s.isEmpty() || d.isEmpty())
        return;
    Box dc = d.clipped(target.width(), target.height());
    // Trimming to [firstRow, endRow) here lets one copy be done in bands of rows, each band
    // touching only its own rows.
    dc.t = std::max(dc.t, firstRow);
    dc.b = std::min(dc.b, endRow);
    if (dc.isEmpty())
        return;
    const int sw = s.width();
    const int sh = s.height();
    const int dw = d.width();
    const int dh = d.height();

    // The destination columns whose source column lies inside the source image form one run,
    // since the mapping is monotonic.
    thread_local std::vector<int> columns;
    columns.clear();
    int firstColumn = -1;
    for (int x = dc.l; x < dc.r; ++x) {
        const int sx = s.l + stretchSourceOffset(x - d.l, dw, sw, mirrorX);
        // Once in-range columns have started, the first out-of-range column ends the run, since
        // the mapping is monotonic.
        if (sx < 0 || sx >= source.width()) {
            if (firstColumn >= 0)
                break;
            continue;
        }
        if (firstColumn < 0)
            firstColumn = x;
        columns.push_back(sx);
    }
    if (firstColumn < 0)
        return;
    const int count = int(columns.size());
    // When unscaled and unmirrored, source offset i maps to i, so the columns are consecutive and
    // each row is one memcpy.
    const bool straight = sw == dw && !mirrorX;
    const size_t bytes = size_t(count) * sizeof(Pixel);

    int previousSourceRow = -1;
    const Pixel* previousRow = nullptr;
    for (int y = dc.t; y < dc.b; ++y) {
        const int sy = s.t + stretchSourceOffset(y - d.t, dh, sh, mirrorY);
        if (sy < 0 || sy >= source.height())
            continue;
        // A row that crosses `skip` is written pixel by pixel on both sides of the box.
        if (y >= skip.t && y < skip.b && skip.l < firstColumn + count && skip.r > firstColumn) {
            // The columns before the box and after it.
            const Pixel* in = source.row(sy);
            Pixel* row = target.row(y);
            const int end = firstColumn + count;
            for (int x = firstColumn; x < std::min(skip.l, end); ++x)
                row[x] = in[columns[std::size_t(x - firstColumn)]];
            for (int x = std::max(skip.r, firstColumn); x < end; ++x)
                row[x] = in[columns[std::size_t(x - firstColumn)]];
            // Such a row is only partly written, so the next row must not copy it.
            previousSourceRow = -1;
            previousRow = nullptr;
            continue;
        }
        Pixel* out = target.row(y) + firstColumn;
        // Scaling up repeats source rows, so the destination row just written is copied instead of
        // being looked up again.
        if (sy == previousSourceRow && previousRow) {
            std::memcpy(out, previousRow, bytes);
        } else {
            const Pixel* in = source.row(sy);
            if (straight) {
                std::memcpy(out, in + columns[0], bytes);
            } else {
                const int* from = columns.data();
                for (int i = 0; i < count; ++i)
                    out[i] = in[from[i]];
            }
        }
        previousSourceRow = sy;
        previousRow = out;
    }
}

void addStretchCopyReads(ClipRegion& reads, Size source, const Box& s, Size target, const Box& d,
                         bool mirrorX, bool mirrorY)
{
    const Box dc = d.clipped(target.width, target.height);
    if (s.isEmpty() || d.isEmpty() || dc.isEmpty() || reads.width() != source.width)
        return;
    // The columns taken, as one row (the mapping is monotonic: in runs from left to right, or
    // from right to left).
    thread_local ClipRegion taken;
    // A single row as wide as the source stands for the set of source columns that are read.
    taken.reset(source.width, 1);
    int runFirst = 0;
    int runEnd = 0; // an empty run
    bool any = false;
    auto takeRun = [&](int first, int end, auto add) {
        if (first < end)
            add(first, end);
    };
    auto follow = [&](int v, auto add) {
        // Values already in the run are ignored, as happens when scaling up repeats them. A value
        // one past either end extends the run, because the mapping walks forward, or backward when
        // mirrored. Any other jump flushes the run and starts a new one.
        if (v >= runFirst && v < runEnd)
            return;
        if (v == runEnd) {
            ++runEnd;
        } else if (v == runFirst - 1) {
            --runFirst;
        } else {
            takeRun(runFirst, runEnd, add);
            runFirst = v;
            runEnd = v + 1;
        }
    };
    auto addColumns = [&](int first, int end) { taken.addSpan(0, first, end); };
    for (int x = dc.l; x < dc.r; ++x) {
        const int sx = s.l + stretchSourceOffset(x - d.l, d.width(), s.width(), mirrorX);
        if (sx >= 0 && sx < source.width) {
            follow(sx, addColumns);
            any = true;
        }
    }
    takeRun(runFirst, runEnd, addColumns);
    // No source column was hit, so nothing is read.
    if (!any)
        return;
    // Columns that are most of those between the first and the last are read as all of them,
    // which a drawing of them takes whole more quickly.
    int first = 0;
    int end = 0;
    // Finds where the first taken run starts and where the last one ends.
    taken.forEachRun(0, [&](int l, int r) {
        if (end == 0)
            first = l;
        end = r;
    });
    // Columns 0, 3 and 6 give first 0 and end 7; since 3 * 3 = 9 >= 7, all of 0..7 is added.
    if (3 * taken.pixelCount() >= end - first)
        taken.addSpan(0, first, end);
    // The rows taken, each with those columns.
    auto addRows = [&](int first, int end) { reads.addRowOf(taken, 0, first, end); };
    // Repeats the same run tracking for rows; each run of rows receives the taken columns.
    runFirst = runEnd = 0;
    for (int y = dc.t; y < dc.b; ++y) {
        const int sy = s.t + stretchSourceOffset(y - d.t, d.height(), s.height(), mirrorY);
        if (sy >= 0 && sy < source.height)
            follow(sy, addRows);
    }
    takeRun(runFirst, runEnd, addRows);
}

} // namespace gf
