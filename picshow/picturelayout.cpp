#include "picshow/picturelayout.h"

#include "engine/framegeometry.h"

namespace gf
{

QRect fitRect(QSize picture, const QRect& client)
{
    const int pw = picture.width();
    const int ph = picture.height();
    const int cw = client.width();
    const int ch = client.height();
    if (pw <= 0 || ph <= 0)
        return QRect(client.left() + cw / 2, client.top() + ch / 2, 0, 0);
    int width;
    int height;
    if (static_cast<double>(ch) / ph > static_cast<double>(cw) / pw) {
        width = cw;
        height = muldiv(ph, cw, pw);
    } else {
        height = ch;
        width = muldiv(pw, ch, ph);
    }
    return QRect(client.left() + (cw - width) / 2, client.top() + (ch - height) / 2, width, height);
}

QRect pictureTargetRect(QSize picture, QSize client, bool center, bool stretch, bool stretchFine)
{
    QRect placed(0, 0, picture.width(), picture.height());
    if (center)
        placed.translate((client.width() - picture.width()) / 2,
                         (client.height() - picture.height()) / 2);
    const QRect clientRect(QPoint(0, 0), client);
    if (!stretch)
        return placed;
    if (stretchFine)
        return fitRect(placed.size(), clientRect);
    return clientRect;
}

QPoint captionOrigin(const CaptionPlacement& placement, QSize image, int textWidth, int pointSize)
{
    if (placement.position == 6)
        return QPoint(placement.customX, placement.customY);
    int x;
    switch (placement.position) {
    case 0:
    case 3:
        x = 8;
        break;
    case 1:
    case 4:
        x = (image.width() - textWidth) / 2;
        break;
    case 2:
    case 5:
        x = image.width() - textWidth - 8;
        break;
    default:
        x = 10;
        break;
    }
    const int y = placement.position / 3 == 0 ? 8 : image.height() - pointSize - 16;
    return QPoint(x, y);
}

int boundedStep(int step)
{
    if (step <= 0)
        return 1;
    return step > 100 ? 100 : step;
}

int nextProgress(int progress, int step, bool reverse)
{
    if (reverse)
        return progress - step < 0 ? 0 : progress - step;
    return progress + step > 100 ? 100 : progress + step;
}

} // namespace gf
