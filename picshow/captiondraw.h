#pragma once

#include "picshow/picturelayout.h"
#include "picshow/qtglyphs.h"

#include <QColor>
#include <QFont>
#include <QString>

class QImage;

namespace gf
{

// A one-line caption: text, font and its colour, place, and whether a black shadow is drawn
// one pixel right of and below the text.
struct CaptionStyle {
    QString text;
    QFont font;
    QColor color = Qt::black;
    bool shadow = false;
    CaptionPlacement placement;
};

// Draws the caption onto `image` with a transparent background: first the shadow (if asked for)
// in black at one pixel right and below, then the text in its colour. Parts outside the image
// are cut off.
void drawCaption(QImage& image, const CaptionStyle& caption);

} // namespace gf
