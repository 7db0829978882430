#pragma once

#include "engine/showsystem.h"

#include <memory>

namespace gf
{

class ScreenSaverReader;

// The glyphs a show's captions are drawn with: the engine's, from the fonts the screen saver
// carries, the same on every system; for a screen saver built before it carried fonts (and the
// tool's preview, which reads the working project), Windows' own fonts through GDI. Throws
// gf::EngineError when a font piece cannot be read.
std::unique_ptr<GlyphSource> showGlyphs(ScreenSaverReader& reader);

} // namespace gf
