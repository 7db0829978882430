#pragma once

#include "engine/clipregion.h"

#include "engine/geometry.h"

#include <vector>

namespace gf
{

// What must be repainted when a screen that shows the new image through `before` comes to show
// it through `after` (two regions of one frame size over the same old image): the rows where the
// two differ, each from its first to its last differing pixel, with runs of rows that differ over
// the same columns joined into one rectangle, top to bottom. At most `maxRects` rectangles come
// back; beyond that, neighbouring bands are merged into their bounding rectangles, since every
// rectangle is one more request to the display.
std::vector<Box> revealChange(const ClipRegion& before, const ClipRegion& after, int maxRects = 64);

} // namespace gf
