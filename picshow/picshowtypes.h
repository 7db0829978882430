#pragma once

#include <cstdint>

namespace gf
{

// A transition style, 0 to 127 (the numbers of the style table in transitionstyles.h).
using TShowStyle = std::uint8_t;

// How the background picture lies under the picture of every new frame.
enum TBackgroundMode {
    bmNone = 0,      // no background picture
    bmTiled = 1,     // repeated from the top-left corner
    bmStretched = 2, // scaled to the whole client area
    bmCentered = 3,  // no background picture either (a centred one is not drawn)
};

} // namespace gf
