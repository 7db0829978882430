#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace gf
{

// Where a scene's picture sits, for the properties dialog's small preview and for the
// full-screen preview. Display size codes: 1 the picture's own size, 2 stretched to the whole
// screen, 3 (and any other value) as large as fits with its proportions kept. All arithmetic is
// on integers and rounds toward zero.

// The rectangle of a picture in the small preview `box`, which stands for `screen`. With
// code 1 the picture keeps its size relative to the screen (a picture larger than the screen
// is cut on both sides).
QRect smallPreviewRect(int sizeCode, QSize picture, QSize box, QSize screen);

// The rectangle of a picture on the whole screen.
QRect fullScreenPictureRect(int sizeCode, QSize picture, QSize screen);

// The top-left corner of a caption `textWidth` pixels wide in a font of `pointSize` points:
// positions 0 to 5 at the corners and the middle of the top and bottom edges, 6 at percent
// (percentX, percentY) of the screen, kept on the screen.
QPoint fullScreenCaptionOrigin(int position, int percentX, int percentY, QSize screen,
                               int textWidth, int pointSize);

} // namespace gf
