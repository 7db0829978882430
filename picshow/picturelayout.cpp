#include "picshow/picturelayout.h"

namespace gf
{

namespace
{

// Keeps the corner of an empty box, which the fit of an empty picture places at the centre.
QRect toRect(const Box& b)
{
    return QRect(b.l, b.t, b.width(), b.height());
}

Box toEngineBox(const QRect& r)
{
    return Box::fromSize(r.left(), r.top(), r.width(), r.height());
}

} // namespace

QRect fitRect(QSize picture, const QRect& client)
{
    return toRect(fitRect(Size{picture.width(), picture.height()}, toEngineBox(client)));
}

QRect pictureTargetRect(QSize picture, QSize client, bool center, bool stretch, bool stretchFine)
{
    return toRect(pictureTargetRect(Size{picture.width(), picture.height()},
                                    Size{client.width(), client.height()}, center, stretch,
                                    stretchFine));
}

QPoint captionOrigin(const CaptionPlacement& placement, QSize image, int textWidth, int pointSize)
{
    const Point p =
        captionOrigin(placement, Size{image.width(), image.height()}, textWidth, pointSize);
    return QPoint(p.x, p.y);
}

} // namespace gf
