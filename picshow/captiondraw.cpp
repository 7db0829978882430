#include "picshow/captiondraw.h"

#include "platform/pictureadapter.h"

#include <QImage>

namespace gf
{

void drawCaption(QImage& image, const CaptionStyle& caption)
{
    if (caption.text.isEmpty() || image.isNull())
        return;
    // The engine places and draws the caption; an image of another layout is drawn on as a
    // 32-bit copy.
    const bool enginePixels = hasEnginePixels(image);
    QImage copy = enginePixels ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    QImage& target = enginePixels ? image : copy;
    Picture picture = pictureView(target);
    QtGlyphs glyphs(caption.font, target);
    Caption c;
    c.text = caption.text.toStdString();
    c.font = glyphs.captionFont();
    c.colour = caption.color.rgb();
    c.shadow = caption.shadow;
    c.placement = caption.placement;
    gf::drawCaption(picture, c, glyphs);
    if (!enginePixels)
        image = copy.convertToFormat(image.format());
}

} // namespace gf
