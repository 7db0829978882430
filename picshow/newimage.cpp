/*
 * Builds the image a transition moves to, in layers: a fill of the content colour, the background
 * picture, the picture at its target rectangle and, when shown, the caption. drawBackground paints
 * with the caller's painter. The caption is drawn only after that painter has ended, because
 * drawCaption works on the QImage itself and may replace it with a converted copy.
 */
#include "picshow/newimage.h"

#include <QBrush>
#include <QPainter>

namespace gf
{

void drawBackground(QPainter& painter, const QRect& area, const QImage& background,
                    TBackgroundMode mode)
{
    if (background.isNull() || area.isEmpty())
        return;
    if (mode == bmTiled) {
        const int gw = background.width();
        const int gh = background.height();
        // One extra tile each way covers the remainder: a 100-pixel-wide area with 30-pixel tiles
        // gives 4 columns, 120 pixels, the last cut off by the device.
        const int columns = area.width() / gw + 1;
        const int rows = area.height() / gh + 1;
        // One textured fill covers the same pixels as drawing the graphic at every tile origin.
        painter.save();
        painter.setBrushOrigin(area.topLeft());
        painter.fillRect(QRect(area.left(), area.top(), columns * gw, rows * gh),
                         QBrush(background));
        painter.restore();
    } else if (mode == bmStretched) {
        painter.drawImage(
            area, background.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

QImage buildNewImage(const NewImageContent& content)
{
    QImage image(content.size, content.format);
    image.fill(content.color);
    const QRect client(QPoint(0, 0), content.size);
    {
        QPainter painter(&image);
        drawBackground(painter, client, content.background, content.backgroundMode);
        if (content.withPicture && !content.picture.isNull() && !content.pictureRect.isEmpty()) {
            // A picture already at its target size is drawn as it is, without a resampling pass.
            if (content.pictureRect.size() == content.picture.size())
                painter.drawImage(content.pictureRect.topLeft(), content.picture);
            else
                painter.drawImage(content.pictureRect.topLeft(),
                                  content.picture.scaled(content.pictureRect.size(),
                                                         Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation));
        }
    }
    // A transition to the bare background never shows a caption, whatever showCaption says.
    if (content.withPicture && content.showCaption)
        drawCaption(image, content.caption);
    return image;
}

} // namespace gf
