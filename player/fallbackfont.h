#pragma once

#include "engine/truetypeglyphs.h"

#include <vector>

namespace gf
{

// The font the player carries in its own program (DejaVu Sans, under the Bitstream Vera
// licence), regular and bold: the text of its windows, and the captions of a show that carries
// no fonts of its own. The player needs no font of the desktop.
std::vector<EmbeddedFont> fallbackFonts();

} // namespace gf
