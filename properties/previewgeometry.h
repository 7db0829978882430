#pragma once

#include <QRect>
#include <QSize>

namespace gf
{

// Where a scene's picture sits in the properties dialog's small preview. Display size codes: 1 the
// picture's own size, 2 stretched to the whole screen, 3 (and any other value) as large as fits
// with its proportions kept. All arithmetic is on integers and rounds toward zero.

// The rectangle of a picture in the small preview `box`, which stands for `screen`. With
// code 1 the picture keeps its size relative to the screen (a picture larger than the screen
// is cut on both sides).
QRect smallPreviewRect(int sizeCode, QSize picture, QSize box, QSize screen);

} // namespace gf
