/*
 * Implements the engine's glyph source with Qt fonts. The constructor keeps the tool's QFont with
 * the CaptionFont it stands for. It also copies the target picture's resolution onto a 1x1 image
 * used only as a measuring device. measure and draw both get their font from qtFont and use the
 * same resolution, so drawn text matches the measured width.
 */
#include "picshow/qtglyphs.h"

#include "platform/pictureadapter.h"

#include <QFontMetrics>
#include <QPainter>

namespace gf
{

namespace
{

bool sameFont(const CaptionFont& a, const CaptionFont& b)
{
    // Every field counts, scale included, which the constructor leaves as it is; a caption font
    // that differs only in scale gets a font built from its fields.
    return a.family == b.family && a.pointSize == b.pointSize && a.scale == b.scale &&
           a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.strikeOut == b.strikeOut;
}

} // namespace

int captionPointSize(const QFont& font, const QImage& image)
{
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    // A null image or one without a resolution falls back to 96 dpi, so a 16-pixel font becomes 16
    // * 72 / 96 = 12 points.
    const int dpi = image.logicalDpiY() > 0 ? image.logicalDpiY() : 96;
    return qRound(font.pixelSize() * 72.0 / dpi);
}

QtGlyphs::QtGlyphs(const QFont& font, const QImage& device)
    : m_font(font), m_device(1, 1, QImage::Format_RGB32)
{
    // Only the resolution is copied, so the measuring image stays 1x1.
    m_device.setDotsPerMeterX(device.dotsPerMeterX());
    m_device.setDotsPerMeterY(device.dotsPerMeterY());
    m_standsFor.family = font.family().toStdString();
    m_standsFor.pointSize = captionPointSize(font, device);
    m_standsFor.bold = font.bold();
    m_standsFor.italic = font.italic();
    m_standsFor.underline = font.underline();
    m_standsFor.strikeOut = font.strikeOut();
}

QFont QtGlyphs::qtFont(const CaptionFont& font) const
{
    if (sameFont(font, m_standsFor))
        return m_font;
    QFont f(QString::fromStdString(font.family));
    // A point size of zero or less counts as 1 before scaling: size 0 at scale 1.5 gives 1.5
    // points.
    f.setPointSizeF((font.pointSize > 0 ? font.pointSize : 1) * font.scale);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    return f;
}

TextExtent QtGlyphs::measure(const std::string& text, const CaptionFont& font)
{
    const QFontMetrics metrics(qtFont(font), &m_device);
    return TextExtent{metrics.horizontalAdvance(QString::fromStdString(text)), metrics.ascent()};
}

void QtGlyphs::draw(Picture& target, Point origin, const std::string& text, const CaptionFont& font,
                    Pixel colour)
{
    QImage image = imageView(target);
    if (image.isNull())
        return;
    // The target view gets the measuring device's resolution so text is drawn at the size
    // measure() reported.
    image.setDotsPerMeterX(m_device.dotsPerMeterX());
    image.setDotsPerMeterY(m_device.dotsPerMeterY());
    QPainter painter(&image);
    painter.setFont(qtFont(font));
    // Only the three colour channels are passed, so the pen is opaque.
    painter.setPen(QColor(redOf(colour), greenOf(colour), blueOf(colour)));
    // The origin is the top-left corner of the text cell; QPainter writes on the baseline.
    painter.drawText(QPoint(origin.x, origin.y + painter.fontMetrics().ascent()),
                     QString::fromStdString(text));
}

} // namespace gf
