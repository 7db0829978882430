#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"

namespace gf
{

// Drawing pictures onto pictures for the show: scaling with a smooth filter, placing with the
// picture's transparency, tiling and fading. Every function clips to the target.

// A picture of its own at `size`, resampled smoothly: each target pixel averages the source
// pixels it covers when the picture shrinks, and is interpolated between its neighbours when it
// grows. Alpha is resampled with the colours. A null picture for an empty size or source.
Picture scaledPicture(const Picture& source, Size size);

// Draws `source` with its top-left corner at `at`: opaque pixels replace the target's, others
// are mixed with it by their alpha (a transparent picture over the background).
void drawPicture(Picture& target, const Picture& source, Point at);

// Covers the whole target with copies of `tile` from its top-left corner.
void tilePicture(Picture& target, const Picture& tile);

// target = under mixed with `over` (placed at `at`) by `opacity` 0..1, in the box `over` covers;
// `under` has the target's size. The rest of the target is left alone.
void fadePicture(Picture& target, const Picture& under, const Picture& over, Point at,
                 double opacity);

// Copies the pixels of `box` from `source` into the same place of `target` (same sizes).
void copyBox(Picture& target, const Picture& source, const Box& box);

} // namespace gf
