#pragma once

#include "engine/framegeometry.h"
#include "engine/picture.h"

namespace gf
{

// Copies the part `s` of `source` into the part `d` of `target`, scaled to d's size by taking the
// nearest source pixel (no smoothing), and mirrored left-right and/or top-bottom when asked.
// Destination pixel i of a span of n takes source pixel (2i + 1) * m / (2n) of a span of m, so
// equal sizes copy unscaled. Pixels of `d` outside `target`, or whose source pixel lies outside
// `source`, are left as they are; so are the rows of `target` outside [firstRow, endRow).
void stretchCopy(const Picture& source, const Box& s, Picture& target, const Box& d,
                 bool mirrorX = false, bool mirrorY = false, int firstRow = 0,
                 int endRow = 1 << 30);

} // namespace gf
