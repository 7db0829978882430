#pragma once

#include "engine/clipregion.h"
#include "engine/framegeometry.h"
#include "engine/picture.h"

namespace gf
{

// Copies the part `s` of `source` into the part `d` of `target`, scaled to d's size by taking the
// nearest source pixel (no smoothing), and mirrored left-right and/or top-bottom when asked.
// Destination pixel i of a span of n takes source pixel (2i + 1) * m / (2n) of a span of m, so
// equal sizes copy unscaled. Pixels of `d` outside `target`, or whose source pixel lies outside
// `source`, are left as they are; so are the rows of `target` outside [firstRow, endRow), and the
// pixels in `skip`.
void stretchCopy(const Picture& source, const Box& s, Picture& target, const Box& d,
                 bool mirrorX = false, bool mirrorY = false, int firstRow = 0, int endRow = 1 << 30,
                 const Box& skip = Box{});

// The offset in a span of m of the source pixel that offset i of a span of n takes, as
// stretchCopy() maps them (mirrored: counted from the other end).
int stretchSourceOffset(int i, int n, int m, bool mirror);

// The part of `d` (inside a `target`-sized target) whose pixels a copy of `s` into `d`, not
// mirrored, takes from inside `from`: a box, since the mapping keeps the order of the pixels
// (empty when there is none).
Box copyDestinationOf(const Box& s, const Box& d, const Box& from, Size target);

// Adds to `reads` (of the source's size) what stretchCopy reads of a `source`-sized picture
// copying `s` into `d` of a `target`-sized one, mirrored as asked: the pixels of `d` that lie
// in the target take the source pixels in the rows and columns they map to (a copy that
// squeezes, slides or stretches its source reads only some of them). When those columns are a
// third or more of the columns from the first to the last, all of those are added.
void addStretchCopyReads(ClipRegion& reads, Size source, const Box& s, Size target, const Box& d,
                         bool mirrorX = false, bool mirrorY = false);

} // namespace gf
