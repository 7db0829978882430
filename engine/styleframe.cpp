/*
 * Records the extra copies a style step asks for and grows the changed box by their destinations,
 * clipped to the image.
 */
#include "engine/styleframe.h"

namespace gf
{

void StyleFrame::copy(const Box& s, const Box& d)
{
    // Copies past the fourth are dropped, but their destination still counts as changed.
    if (extraCount < kMaxExtraCopies)
        extras[extraCount++] = Copy{s, d, false, false};
    changed = changed.united(d.clipped(W, H));
}

void StyleFrame::mirroredCopy(const Box& s, const Box& d, bool leftRight)
{
    // Only the source is clipped to the new image; the destination is clipped only when it is
    // counted as changed.
    const Box source = s.clipped(newImage.width(), newImage.height());
    if (extraCount < kMaxExtraCopies)
        extras[extraCount++] = Copy{source, d, leftRight, !leftRight};
    changed = changed.united(d.clipped(W, H));
}

} // namespace gf
