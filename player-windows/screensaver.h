#pragma once

#include <string>

namespace gf
{

class ScreenSaverReader;

// Plays the project full screen on every monitor as the project's monitors setting asks (by
// default the show on the primary monitor, every other monitor black), until the user moves the
// mouse, clicks or presses a key (as the project's exit options say; Escape always ends it). One
// show at a time: a second start while one shows ends at once. Returns the show's exit code; with
// `stats`, writes the frames and scene times to stdout at the end. Throws gf::EngineError when the
// show cannot start.
int runScreenSaver(ScreenSaverReader& project, bool stats);

} // namespace gf
