/*
 * Scales one image through the engine and mixes it into a Qt canvas at a target rectangle, using
 * views of both images wherever their layout allows.
 */
#include "platform/previewdrawing.h"

#include "engine/compose.h"
#include "platform/pictureadapter.h"

namespace gf
{

void drawPictureScaled(QImage& canvas, const QRect& target, const QImage& picture)
{
    if (canvas.isNull() || picture.isNull() || target.isEmpty())
        return;
    if (!hasEnginePixels(canvas))
        canvas = canvas.convertToFormat(QImage::Format_RGB32);
    const Picture source = hasEnginePixels(picture) ? pictureView(picture) : toPicture(picture);
    // When the target has the picture's own size, the scaler is skipped and the pixels are drawn
    // as they are.
    const Picture scaled =
        target.size() == picture.size() ? source : scaledPicture(source, toSize(target.size()));
    Picture view = pictureView(canvas);
    drawPicture(view, scaled, Point{target.x(), target.y()});
}

} // namespace gf
