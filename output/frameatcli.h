#pragma once

#include "platform/cli.h"

namespace gf
{

// glimmerfold --frame-at MS --size WxH --out FILE.png PROJECT.sca
// Draws the frame the project's show gives MS milliseconds after it starts, as the screen savers
// draw it (the same frame in every front end), with the tool's decoders and fonts, into a PNG
// (or BMP) file.
int runFrameAt(CliContext& cli);

} // namespace gf
