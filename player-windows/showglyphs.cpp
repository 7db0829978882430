#include "showglyphs.h"

#include "engine/embeddedfonts.h"
#include "engine/truetypeglyphs.h"
#include "gdiglyphs.h"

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
    return std::make_unique<GdiGlyphs>();
}

} // namespace gf
