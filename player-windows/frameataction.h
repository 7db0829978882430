#pragma once

#include "engine/frameat.h"

namespace gf
{

class ScreenSaverReader;

// SCREENSAVER.scr --frame-at MS --size WxH --out FILE.png|FILE.bmp: the frame the screen saver's
// show gives at that moment (engine/frameat.h), drawn with WIC's decoders and GDI's fonts,
// encoded by WIC. Pictures left out are said on stderr. Throws gf::EngineError naming the file
// and the cause when the frame cannot be drawn or written.
void writeFrameAt(ScreenSaverReader& project, const FrameAtRequest& request);

} // namespace gf
