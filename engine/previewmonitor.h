#pragma once

#include "engine/container.h"
#include "engine/geometry.h"
#include "engine/picture.h"

#include <functional>
#include <string>

namespace gf
{

struct ShowOptions;

// The little monitor of the display settings is 152 x 112 pixels.
inline constexpr Size kPreviewMonitorSize{152, 112};

// One picture of a screen saver, decoded by the player: a null picture when the screen saver
// has none; `box` is where it goes (it may come reduced, as long as it still covers the box).
// Throws gf::EngineError with a text that names the picture and the cause.
using PiecePictureSource = std::function<Picture(PieceRole role, int index, Size box)>;

// What the monitor shows: the project's preview picture as it is, or else its first scene that
// can be decoded, fitted into a screen of `screen` (the monitor's) over the background colour,
// as the show would show it there. A null picture when there is neither. Each picture that
// cannot be decoded is said on `report` (one line, may be empty) and passed over.
Picture previewMonitorPicture(const PiecePictureSource& pictures, const ShowOptions& options,
                              const std::function<void(const std::string& line)>& report,
                              Size screen = kPreviewMonitorSize);

// Draws what the monitor shows (previewMonitorPicture) stretched over `target`, the window it
// is shown in at whatever size it has; the background colour alone when there is nothing.
void drawPreviewMonitor(const Picture& shown, const ShowOptions& options, Picture& target);

// The monitor's screen as large as it fits inside `place`, in its middle and of the monitor's
// proportions: what it shows (previewMonitorPicture at that size) drawn there. What lies
// beside it keeps its pixels.
void drawPreviewScreenInside(const PiecePictureSource& pictures, const ShowOptions& options,
                             const std::function<void(const std::string& line)>& report,
                             Picture& place);

} // namespace gf
