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

QImage buildNewImage(const NewImageSpec& spec)
{
    QImage image(spec.size, QImage::Format_RGB888);
    image.fill(spec.color);
    const QRect client(QPoint(0, 0), spec.size);
    {
        QPainter painter(&image);
        drawBackground(painter, client, spec.background, spec.backgroundMode);
        if (spec.withPicture && !spec.picture.isNull() && !spec.pictureRect.isEmpty()) {
            if (spec.pictureRect.size() == spec.picture.size())
                painter.drawImage(spec.pictureRect.topLeft(), spec.picture);
            else
                painter.drawImage(spec.pictureRect.topLeft(),
                                  spec.picture.scaled(spec.pictureRect.size(),
                                                      Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation));
        }
    }
    if (spec.withPicture && spec.showCaption)
        drawCaption(image, spec.caption);
    return image;
}

} // namespace gf
