#pragma once

#include "picshow/captiondraw.h"
#include "picshow/picshowtypes.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

namespace gf
{

// Everything the new image of a transition is made of, in drawing order: the colour, the
// background picture, the picture in its target rectangle and the caption.
struct NewImageContent {
    QSize size;
    QColor color;
    QImage background;
    TBackgroundMode backgroundMode = bmTiled;
    bool withPicture = true; // false: the transition goes to the bare background
    QImage picture;
    QRect pictureRect; // where the picture is drawn, scaled to this rectangle
    bool showCaption = false;
    CaptionStyle caption;
    // The image's format: Format_RGB32 is what the transition renderer draws with unconverted.
    QImage::Format format = QImage::Format_RGB888;
};

// Builds the new image (`format`, `size`).
QImage buildNewImage(const NewImageContent& content);

// Draws `background` over `area` of the painter's device: tiled from the area's top-left
// corner (one row and one column more than fit whole, cut at the device's edge), or stretched
// to the area; the other modes draw nothing.
void drawBackground(QPainter& painter, const QRect& area, const QImage& background,
                    TBackgroundMode mode);

} // namespace gf
