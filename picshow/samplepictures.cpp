/*
 * Draws the two built-in sample pictures with QPainter, with every coordinate a fraction of the
 * width or height so the composition scales with the requested size. The old picture layers a
 * vertical sky gradient, a radial sun whose outer stop fades to transparent, and two hill outlines
 * built from summed sine waves. The new picture is a diagonal gradient under a grid of ring
 * outlines and a five-pointed star.
 */
#include "picshow/samplepictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

namespace gf
{

QImage sampleOldPicture(const QSize& size)
{
    // The image is not cleared first; the opaque fillRect below covers every pixel.
    QImage image(size, QImage::Format_RGB32);
    const double w = size.width();
    const double h = size.height();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(38, 52, 120));
    sky.setColorAt(0.55, QColor(235, 120, 70));
    sky.setColorAt(1.0, QColor(250, 200, 110));
    painter.fillRect(QRectF(0, 0, w, h), sky);
    // the sun
    QRadialGradient sun(QPointF(w * 0.68, h * 0.52), h * 0.22);
    sun.setColorAt(0.0, QColor(255, 245, 190));
    sun.setColorAt(0.6, QColor(255, 210, 90));
    sun.setColorAt(1.0, QColor(255, 170, 60, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    // The disc's radius equals the gradient's radius, so the transparent last stop falls on its
    // edge and the sun has no hard rim.
    painter.drawEllipse(QPointF(w * 0.68, h * 0.52), h * 0.22, h * 0.22);
    // two ranges of hills
    const QColor hills[2] = {QColor(90, 50, 90), QColor(40, 25, 50)};
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath path(QPointF(0, h));
        // The back range sits at 62% of the height and the front at 78%; with sine amplitudes of
        // 8% and 3%, a ridge rises at most 11% of the height above its base.
        const double base = h * (0.62 + 0.16 * layer);
        // Forty-nine ridge points run from x = 0 to x = w; the path starts at the bottom-left
        // corner and closes through the bottom-right one, so the fill covers everything below the
        // ridge.
        for (int i = 0; i <= 48; ++i) {
            const double x = w * i / 48.0;
            const double y = base - h * 0.08 * std::sin(i * (0.35 + 0.2 * layer) + layer * 1.7) -
                             h * 0.03 * std::sin(i * 1.3);
            path.lineTo(x, y);
        }
        path.lineTo(w, h);
        path.closeSubpath();
        painter.setBrush(hills[layer]);
        painter.drawPath(path);
    }
    return image;
}

QImage sampleNewPicture(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    const double w = size.width();
    const double h = size.height();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, w, h);
    ground.setColorAt(0.0, QColor(20, 130, 140));
    ground.setColorAt(1.0, QColor(70, 40, 140));
    painter.fillRect(QRectF(0, 0, w, h), ground);
    // a grid of light rings
    painter.setBrush(Qt::NoBrush);
    // The ring width has a floor of one pixel; a 135-pixel-high cell gets 135 / 60 = 2.25.
    QPen ring(QColor(210, 245, 240), std::max(1.0, h / 60));
    painter.setPen(ring);
    const int columns = 8;
    const double cell = w / columns;
    // Rows continue while a centre is less than one cell below the bottom, and columns run 0 to 8
    // inclusive, so rings cut by the edges are drawn too; a 240x135 image has 30-pixel cells and
    // rows 0 to 5.
    for (int row = 0; row * cell < h + cell; ++row)
        for (int col = 0; col <= columns; ++col)
            painter.drawEllipse(QPointF(col * cell, row * cell), cell * 0.32, cell * 0.32);
    // a yellow star in the middle
    QPolygonF star;
    const double r1 = std::min(w, h) * 0.38;
    const double r2 = r1 * 0.45;
    // Ten vertices 36 degrees apart, starting straight up, alternate the outer radius and an inner
    // one of 0.45 times it, which gives five points.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? r2 : r1;
        star << QPointF(w / 2 + r * std::cos(a), h / 2 + r * std::sin(a));
    }
    painter.setPen(QPen(QColor(120, 60, 0), std::max(1.0, h / 80)));
    painter.setBrush(QColor(255, 215, 40));
    painter.drawPolygon(star);
    return image;
}

} // namespace gf
