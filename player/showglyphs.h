#pragma once

#include "engine/showsystem.h"

#include <memory>

namespace gf
{

class ScreenSaverReader;

// The glyphs a show's captions are drawn with, the engine's: from the fonts the screen saver
// carries (for the tool's preview, the font files its project names), the same on every system;
// for a show without fonts of its own, from the font the player carries (fallbackfont.h). The
// desktop's fonts are never asked. Throws gf::EngineError when a font cannot be read.
std::unique_ptr<GlyphSource> showGlyphs(ScreenSaverReader& reader);

} // namespace gf
