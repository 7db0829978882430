/*
 * Picks the glyph source for a show's captions, preferring fonts carried in the project over GDI.
 */
#include "showglyphs.h"

#include "engine/embeddedfonts.h"
#include "gdiglyphs.h"

namespace gf
{

std::unique_ptr<GlyphSource> showGlyphs(ScreenSaverReader& reader)
{
    if (std::unique_ptr<GlyphSource> carried = carriedFontGlyphs(reader))
        return carried;
    return std::make_unique<GdiGlyphs>();
}

} // namespace gf
