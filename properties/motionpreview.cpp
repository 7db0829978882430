/*
 * Draws a scene's picture into a preview canvas. When the scene's motion resolves to none, the
 * picture is scaled smoothly; otherwise the engine's motion window draws it at the given progress.
 * Both the scene number and the picture size go into resolvedMotion, so the motion chosen for a
 * scene matches the one the show resolves.
 */
#include "properties/motionpreview.h"

#include "engine/motion.h"
#include "platform/pictureadapter.h"
#include "platform/previewdrawing.h"

namespace gf
{

bool sceneMoves(const Scene& scene)
{
    return motionFromNumber(scene.motion) != Motion::None;
}

void drawScenePicture(QImage& canvas, const QRect& target, const QImage& picture,
                      const Scene& scene, int n, double progress)
{
    if (picture.isNull() || target.isEmpty())
        return;
    const Motion motion =
        resolvedMotion(motionFromNumber(scene.motion), unsigned(n), toSize(picture.size()));
    if (motion == Motion::None) {
        drawPictureScaled(canvas, target, picture);
        return;
    }
    // The engine draws only into 32-bit pixels, so a canvas in any other format is converted
    // first.
    if (!hasEnginePixels(canvas))
        canvas = canvas.convertToFormat(QImage::Format_RGB32);
    const QImage source = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    Picture frame = pictureView(canvas);
    drawPictureWindow(pictureView(source),
                      motionWindow(motion, scene.motionAmount, toSize(source.size()), progress),
                      frame, toBox(target));
}

} // namespace gf
