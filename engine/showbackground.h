#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"
#include "engine/showoptions.h"

namespace gf
{

// What a show draws its scenes over on a screen of `screen`: the background colour, and over it
// the background picture (`picture`; a null picture for none) stretched over the screen or
// tiled from its top-left corner, as the options say.
Picture showBackground(const ShowOptions& options, const Picture& picture, Size screen);

} // namespace gf
