#pragma once

#include "project/scene.h"

#include <QImage>
#include <QRect>

namespace gf
{

// Draws scene n's `picture` into `target` of `canvas` (a 32-bit image) as the screen saver shows
// it at `progress` of the scene's time (0 to 1, the transitions included): the part of the
// picture its motion shows then, filtered between pixels. A scene without motion draws the
// whole picture, smoothly scaled, as before.
void drawScenePicture(QImage& canvas, const QRect& target, const QImage& picture,
                      const Scene& scene, int n, double progress);

// Whether scene n's picture moves.
bool sceneMoves(const Scene& scene);

} // namespace gf
