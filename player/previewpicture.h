#pragma once

#include "engine/colourreference.h"
#include "engine/geometry.h"
#include "engine/picture.h"

#include <string>

namespace gf
{

class ContainerPictures;
class X11Display;
struct ShowOptions;

// The little monitor of the display settings is 152 x 112 pixels.
inline constexpr Size kPreviewMonitorSize{152, 112};

// What the monitor shows: the project's preview picture, or else its first scene that can be
// decoded, fitted into the monitor's screen over the background colour. A null picture when
// there is neither; what cannot be decoded is said on `report` lines.
Picture previewMonitorPicture(ContainerPictures& pictures, const ShowOptions& options,
                              std::string* report);

// Shows the picture stretched over a window until it goes: inside the window `hostWindow`
// (following its size, ending when it goes), or, with 0, in a window of its own titled
// `title` that ends on Escape or when closed. Returns 0; throws gf::EngineError with the text
// to print when the host window does not exist.
int runPreviewWindow(X11Display& display, const Picture& picture, Pixel background,
                     unsigned long long hostWindow, const std::string& title);

} // namespace gf
