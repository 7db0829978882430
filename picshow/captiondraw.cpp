#include "picshow/captiondraw.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace gf
{

int captionPointSize(const QFont& font, const QImage& image)
{
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    const int dpi = image.logicalDpiY() > 0 ? image.logicalDpiY() : 96;
    return qRound(font.pixelSize() * 72.0 / dpi);
}

void drawCaption(QImage& image, const CaptionStyle& caption)
{
    if (caption.text.isEmpty() || image.isNull())
        return;
    QPainter painter(&image);
    painter.setFont(caption.font);
    const QFontMetrics metrics = painter.fontMetrics();
    const QPoint origin =
        captionOrigin(caption.placement, image.size(), metrics.horizontalAdvance(caption.text),
                      captionPointSize(caption.font, image));
    // The origin is the top-left corner of the text cell; QPainter writes on the baseline.
    const QPoint baseline(origin.x(), origin.y() + metrics.ascent());
    if (caption.shadow) {
        painter.setPen(Qt::black);
        painter.drawText(baseline + QPoint(1, 1), caption.text);
    }
    painter.setPen(caption.color);
    painter.drawText(baseline, caption.text);
}

} // namespace gf
