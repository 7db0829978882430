#pragma once

#include "engine/scenelayout.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace gf
{

// The engine's placement of a scene's picture and caption (engine/scenelayout.h) in Qt's
// types, for the slide-show control and the previews. A rectangle of zero width or height
// stands for an empty box at its corner.

QRect fitRect(QSize picture, const QRect& client);
QRect pictureTargetRect(QSize picture, QSize client, bool center, bool stretch, bool stretchFine);
QPoint captionOrigin(const CaptionPlacement& placement, QSize image, int textWidth, int pointSize);

} // namespace gf
