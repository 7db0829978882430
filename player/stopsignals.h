#pragma once

namespace gf
{

// SIGTERM, SIGINT and SIGHUP (the desktop ending the screen saver) become a byte on a pipe the
// player's loop waits on beside the X connection, so the show ends in the loop: its sound
// stops, its statistics are printed. Returns the descriptor to wait on, -1 when no pipe could
// be made (the signals then end the program as they always do).
int catchStopSignals();
// Whether a signal came; reads what the pipe holds.
bool stopSignalCame();

} // namespace gf
