/*
 * Computes the splash picture's rectangle in the preview box, with 64-bit products so that large
 * sizes cannot overflow.
 */
#include "options/splashgeometry.h"

namespace gf
{

namespace
{
int mulDiv(int a, int b, int c)
{
    return c == 0 ? 0 : int(qint64(a) * b / c);
}
} // namespace

QRect splashPreviewRect(bool fullScreen, QSize picture, QSize box, QSize screen)
{
    const int w = picture.width();
    const int h = picture.height();
    const int bw = box.width();
    const int bh = box.height();
    if (w <= 0 || h <= 0)
        return QRect();
    int tw;
    int th;
    if (fullScreen) {
        // Compares aspect ratios by cross-multiplying: a 400x200 picture in a 188x141 box gives
        // 56400 > 37600, so the width is fitted: 188 wide, 94 high, placed at (0, 23).
        if (qint64(w) * bh > qint64(h) * bw) {
            tw = bw;
            th = mulDiv(bw, h, w);
        } else {
            th = bh;
            tw = mulDiv(w, bh, h);
        }
    } else {
        tw = mulDiv(bw, w, screen.width());
        th = mulDiv(bh, h, screen.height());
    }
    return QRect((bw - tw) / 2, (bh - th) / 2, tw, th);
}

} // namespace gf
