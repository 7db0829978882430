#include "player/showglyphs.h"

#include "engine/embeddedfonts.h"
#include "engine/truetypeglyphs.h"
#include "player/fallbackfont.h"

namespace gf
{

std::unique_ptr<GlyphSource> showGlyphs(ScreenSaverReader& reader)
{
    std::vector<EmbeddedFont> fonts = embeddedCaptionFonts(reader);
    if (!fonts.empty()) {
        auto carried = std::make_unique<TrueTypeGlyphs>(std::move(fonts));
        if (carried->hasFonts())
            return carried;
    }
    return std::make_unique<TrueTypeGlyphs>(fallbackFonts());
}

} // namespace gf
