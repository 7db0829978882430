#pragma once

#include <QImage>
#include <QRect>

namespace gf
{

// Draws `picture` scaled into `target` of `canvas` as the show draws a scene's or the splash's
// picture: the engine's smooth scaler, transparent parts mixed over what the canvas holds, the
// rest cut off at the canvas's edges. A canvas of another layout becomes a 32-bit one.
void drawPictureScaled(QImage& canvas, const QRect& target, const QImage& picture);

} // namespace gf
