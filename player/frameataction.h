#pragma once

#include "engine/frameat.h"

#include <string>

namespace gf
{

// SCREENSAVER.scr --frame-at MS --size WxH --out FILE.png: the frame the show of the player's
// own file `ownFile` gives at that moment (engine/frameat.h), drawn with the player's decoders
// and fonts, written as a PNG file. Pictures left out are said on stderr. Returns the exit code:
// 0, or 1 after saying what went wrong on stderr.
int runFrameAt(const std::string& ownFile, const FrameAtRequest& request);

} // namespace gf
