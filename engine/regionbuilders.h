#pragma once

#include "engine/clipregion.h"
#include "engine/randomsource.h"

namespace gf
{

// The region builders of the clip-shape styles. Each adds to `region` (a W x H frame) by union.
// Codes: 0 adds nothing; for the rows part 1 works from the right, 2 from the left and so on as
// each builder says; the columns part is the same turned a quarter, with bottom for right.

// Bars 5 pixels thick on a 10-pixel pitch. Rows part with extent a and code hc, columns part
// with extent b and code vc; s is the snap distance that completes the first phase early.
// hc 1: from the right; 2: from the left; 3: alternately from both sides (one phase);
// 4: first from the left, then from the right; 5: first from the right, then from the left.
void buildBars(ClipRegion& region, int W, int H, int a, int b, int hc, int vc, int s);

// Uneven shreds: bands 5 pixels apart whose edges jitter by up to a seventh of the side.
// hc 1: from the right; 2: from the left; 3: out from the middle; 4: in to the middle.
void buildShred(ClipRegion& region, int W, int H, int a, int b, int hc, int vc,
                RandomSource& random);

// Speckles: a solid part grown to extent x (or y) with random cells scattered ahead of its
// edge. hc 1: from the right; 2: from the left.
void buildSpeckle(ClipRegion& region, int W, int H, int x, int y, int hc, int vc,
                  RandomSource& random);

// Random squares for progress p: each grid point of pitch d is chosen with chance p / 100 and
// adds the 2d x 2d square centred on it. Returns d.
int buildRandomSquares(ClipRegion& region, int W, int H, int p, RandomSource& random);

} // namespace gf
