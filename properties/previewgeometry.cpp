/*
 * Computes where a picture sits in the small preview for each display size code, multiplying in 64
 * bits before dividing so that large sizes cannot overflow.
 */
#include "properties/previewgeometry.h"

namespace gf
{

namespace
{

// Products first, in 64 bits, then the division.
int mulDiv(int a, int b, int c)
{
    return c == 0 ? 0 : int(qint64(a) * b / c);
}

} // namespace

QRect smallPreviewRect(int sizeCode, QSize picture, QSize box, QSize screen)
{
    const int pw = box.width();
    const int ph = box.height();
    const int iw = picture.width();
    const int ih = picture.height();
    if (iw <= 0 || ih <= 0)
        return QRect();
    if (sizeCode == 1) {
        const int w = mulDiv(pw, iw, screen.width());
        const int h = mulDiv(ih, ph, screen.height());
        return QRect((pw - w) / 2, (ph - h) / 2, w, h);
    }
    if (sizeCode == 2)
        return QRect(0, 0, pw, ph);
    // Compares the ratios by cross-multiplying. For a 400x200 picture in a 260x195 box,
    // 200*260=52000 is less than 400*195=78000, so the picture is wider than the box:
    // h=200*260/400+1=131 and y=(195-131)/2=32.
    if (qint64(ih) * pw < qint64(iw) * ph) {
        const int h = mulDiv(ih, pw, iw) + 1;
        return QRect(0, (ph - h) / 2, pw, h);
    }
    const int w = mulDiv(iw, ph, ih) + 1;
    return QRect((pw - w) / 2, 0, w, ph);
}

} // namespace gf
