#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"

namespace gf
{

// The backdrop of a picture that keeps its proportions and so leaves part of the screen free: the
// picture itself scaled to cover the whole `screen` (centred, its overhang cut off), blurred so
// strongly that only its colours remain, and darkened a little so the sharp picture stands out
// in front of it. Opaque; integer arithmetic only, so every front end draws the same pixels. A
// null picture for a null picture or an empty screen.
Picture softBackdrop(const Picture& picture, Size screen);

} // namespace gf
