/*
 * Adapts the engine's Picture-based transition renderer to QImage frames. renderTransitionFrame
 * brings the old and new images into the engine's pixel layout, copying into local holders only
 * when needed. It makes the frame a Format_RGB32 image the size of the new image and wraps every
 * image in a Picture view. It then turns each Qt handler into an engine hook and calls the engine
 * renderer. toQRegion turns the engine's boxes into a QRegion.
 */
#include "picshow/qtframe.h"

#include "platform/pictureadapter.h"

#include <algorithm>
#include <cstring>

namespace gf
{

namespace
{

// The image with the engine's pixels: itself, or converted into `holder`.
const QImage& enginePixels(const QImage& image, QImage& holder)
{
    // Null images and images already in the engine's layout come back as they are; otherwise the
    // RGB32 copy lives in the caller's holder, so the returned reference is only valid while that
    // holder is.
    if (image.isNull() || hasEnginePixels(image))
        return image;
    holder = image.convertToFormat(QImage::Format_RGB32);
    return holder;
}

// A Qt handler called on the engine's frame. The handler sees the frame's pixels through an
// image that shares them; when it replaced that image, or its painting detached it, what it
// drew is copied back.
using QtHook = std::function<void(const QImage&, QImage&)>;
std::function<void(const Picture&, Picture&)> engineHook(const QtHook& hook, const QImage& newImage)
{
    if (!hook)
        return {};
    // The lambda keeps references to hook and newImage, so it must not outlive them; here both
    // outlive the engine call that uses it.
    return [&hook, &newImage](const Picture&, Picture& frame) {
        QImage screen = imageView(frame);
        hook(newImage, screen);
        // Same buffer, size and format means the handler painted straight into the frame and
        // nothing needs copying.
        if (screen.constBits() == reinterpret_cast<const uchar*>(frame.bits()) &&
            screen.size() == QSize(frame.width(), frame.height()) &&
            screen.format() == QImage::Format_RGB32)
            return;
        QImage holder;
        const Picture drawn = pictureView(enginePixels(screen, holder));
        // Only the overlap is copied: a 100x50 replacement on a 200x100 frame overwrites the
        // top-left 100x50 pixels and leaves the rest as the engine drew it.
        const int w = std::min(drawn.width(), frame.width());
        const int h = std::min(drawn.height(), frame.height());
        for (int y = 0; y < h; ++y)
            std::memcpy(frame.row(y), drawn.row(y), size_t(w) * sizeof(Pixel));
    };
}

} // namespace

QRect renderTransitionFrame(QImage& frame, const QtFrameInput& input)
{
    // The revealed area is marked unknown before the early return, so a call without a new image
    // still resets it.
    if (input.revealed)
        input.revealed->known = false;
    if (!input.newImage || input.newImage->isNull())
        return QRect();
    QImage newHolder;
    QImage oldHolder;
    const QImage& newImage = enginePixels(*input.newImage, newHolder);
    const Picture newPicture = pictureView(newImage);
    Picture oldPicture;
    if (input.oldImage)
        oldPicture = pictureView(enginePixels(*input.oldImage, oldHolder));

    // The frame is reallocated only on a size or format mismatch, so a caller reusing one frame
    // pays for the allocation once.
    if (frame.size() != newImage.size() || frame.format() != QImage::Format_RGB32)
        frame = QImage(newImage.size(), QImage::Format_RGB32);
    Picture framePicture = pictureView(frame);

    // engineHook gives an empty function for each unset Qt handler, so the engine sees the same
    // gaps the caller left.
    FrameHooks hooks;
    if (input.hooks) {
        hooks.beforeNewFrame = engineHook(input.hooks->beforeNewFrame, newImage);
        hooks.customDraw = engineHook(input.hooks->customDraw, newImage);
        hooks.afterNewFrame = engineHook(input.hooks->afterNewFrame, newImage);
    }
    FrameInput in;
    // A missing old image, or one whose view is null, reaches the engine as nullptr.
    in.oldImage = oldPicture.isNull() ? nullptr : &oldPicture;
    in.newImage = &newPicture;
    in.style = input.style;
    in.progress = input.progress;
    in.step = input.step;
    in.random = input.random;
    in.hooks = input.hooks ? &hooks : nullptr;
    in.cutToNewImage = input.cutToNewImage;
    in.revealed = input.revealed;
    return toQRect(renderTransitionFrame(framePicture, in));
}

QRegion toQRegion(const std::vector<Box>& boxes)
{
    std::vector<QRect> rects;
    rects.reserve(boxes.size());
    for (const Box& b : boxes)
        rects.push_back(toQRect(b));
    QRegion region;
    // setRects takes the list as given, which is why the boxes must arrive top to bottom; an empty
    // vector gives an empty region.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace gf
