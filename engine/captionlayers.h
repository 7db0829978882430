#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"

namespace gf
{

class GlyphSource;
struct Caption;

// A caption kept apart from the picture under it, so that it can be drawn again over a picture
// that moves: the caption as it draws over black and over white, cut to the box where it draws
// anything. A channel under it becomes dark + under * (light - dark) / 255, as if the caption
// were drawn there.
struct CaptionLayers {
    Picture dark;
    Picture light;
    Box box; // on the screen; empty when the caption draws nothing

    // The layers of `caption` on a screen of `screen`, drawn with `glyphs`.
    static CaptionLayers of(const Caption& caption, Size screen, GlyphSource& glyphs);

    bool isEmpty() const { return box.isEmpty(); }
    // Draws the caption over what `image` holds in its box.
    void drawOver(Picture& image) const;
};

} // namespace gf
