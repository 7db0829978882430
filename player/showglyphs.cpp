/*
 * Picks the glyphs for captions: the screen saver's own fonts when it carries any, otherwise
 * TrueType glyphs of the player's fallback fonts.
 */
#include "player/showglyphs.h"

#include "engine/embeddedfonts.h"
#include "engine/truetypeglyphs.h"
#include "player/fallbackfont.h"

namespace gf
{

std::unique_ptr<GlyphSource> showGlyphs(ScreenSaverReader& reader)
{
    if (std::unique_ptr<GlyphSource> carried = carriedFontGlyphs(reader))
        return carried;
    return std::make_unique<TrueTypeGlyphs>(fallbackFonts());
}

} // namespace gf
