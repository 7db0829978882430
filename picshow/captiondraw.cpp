#include "picshow/captiondraw.h"

#include "engine/truetypeglyphs.h"
#include "picshow/captionfontfiles.h"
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
    QtGlyphs qtGlyphs(caption.font, target);
    Caption c;
    c.text = caption.text.toStdString();
    c.font = qtGlyphs.captionFont();
    c.colour = caption.color.rgb();
    c.shadow = caption.shadow;
    c.placement = caption.placement;
    // Drawn from the font file a built screen saver would carry, as it draws it; with Qt's
    // fonts only where this desktop has no font file for the family.
    std::vector<EmbeddedFont> fonts =
        desktopCaptionFont(caption.font.family(), c.font.bold, c.font.italic);
    if (!fonts.empty()) {
        TrueTypeGlyphs glyphs(std::move(fonts));
        gf::drawCaption(picture, c, glyphs);
    } else {
        gf::drawCaption(picture, c, qtGlyphs);
    }
    if (!enginePixels)
        image = copy.convertToFormat(image.format());
}

} // namespace gf
