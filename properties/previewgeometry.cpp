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
    if (qint64(ih) * pw < qint64(iw) * ph) {
        const int h = mulDiv(ih, pw, iw) + 1;
        return QRect(0, (ph - h) / 2, pw, h);
    }
    const int w = mulDiv(iw, ph, ih) + 1;
    return QRect((pw - w) / 2, 0, w, ph);
}

QRect fullScreenPictureRect(int sizeCode, QSize picture, QSize screen)
{
    const int bw = screen.width();
    const int bh = screen.height();
    const int pw = picture.width();
    const int ph = picture.height();
    if (pw <= 0 || ph <= 0)
        return QRect();
    if (sizeCode == 1)
        return QRect((bw - pw) / 2, (bh - ph) / 2, pw, ph);
    if (sizeCode == 2)
        return QRect(0, 0, bw, bh);
    if (qint64(pw) * bh > qint64(ph) * bw) {
        const int h = mulDiv(bw, ph, pw) + 1;
        return QRect(0, (bh - h) / 2, bw, h);
    }
    const int w = mulDiv(pw, bh, ph) + 1;
    return QRect((bw - w) / 2, 0, w, bh);
}

QPoint fullScreenCaptionOrigin(int position, int percentX, int percentY, QSize screen,
                               int textWidth, int pointSize)
{
    const int bw = screen.width();
    const int bh = screen.height();
    if (position == 6) {
        int x = mulDiv(bw, percentX, 100);
        int y = mulDiv(bh, percentY, 100);
        if (x > bw - textWidth)
            x = bw - textWidth - 8;
        if (y > bh - pointSize - 16)
            y = bh - pointSize - 16;
        return QPoint(x, y);
    }
    int x = 8;
    if (position == 1 || position == 4)
        x = (bw - textWidth) / 2;
    else if (position == 2 || position == 5)
        x = bw - textWidth - 8;
    const int y = position / 3 == 0 ? 8 : bh - pointSize - 16;
    return QPoint(x, y);
}

} // namespace gf
