/*
 * StyleFrame's copy helpers stretch a rectangle of the new image onto the frame and add the
 * destination, clipped to W x H, to the changed box.
 */
#include "picshow/styleframe.h"

#include "picshow/rectcopy.h"

namespace gf
{

void StyleFrame::copy(const Box& s, const Box& d)
{
    stretchCopy(newImage, s, frame, d);
    changed = changed.united(d.clipped(W, H));
}

void StyleFrame::mirroredCopy(const Box& s, const Box& d, bool leftRight)
{
    const Box source = s.clipped(newImage.width(), newImage.height());
    stretchCopy(newImage, source, frame, d, leftRight, !leftRight);
    changed = changed.united(d.clipped(W, H));
}

} // namespace gf
