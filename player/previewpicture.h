#pragma once

#include "engine/picture.h"

#include <string>

namespace gf
{

class X11Display;
struct ShowOptions;

// Shows what the display settings' little monitor shows (previewMonitorPicture) stretched over
// a window until it goes: inside the window `hostWindow` (following its size, ending when it
// goes), or, with 0, in a window of its own of the monitor's size titled `title` that ends on
// Escape, when closed, or on a stop signal. Returns 0; throws gf::EngineError with the text to
// print when the host window does not exist.
int runPreviewWindow(X11Display& display, const Picture& shown, const ShowOptions& options,
                     unsigned long long hostWindow, const std::string& title);

} // namespace gf
