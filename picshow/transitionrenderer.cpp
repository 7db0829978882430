#include "picshow/transitionrenderer.h"

#include "picshow/rectcopy.h"
#include "picshow/styleframe.h"
#include "picshow/transitionstyles.h"

#include <algorithm>
#include <cstring>

namespace gf
{

namespace
{

// The image as 24 bits per pixel, converted into `holder` only when it is not already.
const QImage& asRgb888(const QImage& image, QImage& holder)
{
    if (image.format() == QImage::Format_RGB888)
        return image;
    holder = image.convertToFormat(QImage::Format_RGB888);
    return holder;
}

void copyWhole(const QImage& source, QImage& frame)
{
    const int w = std::min(source.width(), frame.width());
    const int h = std::min(source.height(), frame.height());
    if (source.size() != frame.size())
        frame.fill(Qt::black);
    for (int row = 0; row < h; ++row)
        std::memcpy(frame.scanLine(row), source.constScanLine(row), size_t(w) * 3);
}

// Draws the new image through the clip region: every run of every row is one copy.
void drawThrough(const ClipRegion& region, const QImage& newImage, QImage& frame)
{
    for (int row = 0; row < region.height(); ++row) {
        uchar* out = frame.scanLine(row);
        const uchar* in = newImage.constScanLine(row);
        region.forEachRun(
            row, [&](int l, int r) { std::memcpy(out + l * 3, in + l * 3, size_t(r - l) * 3); });
    }
}

QRect toRect(const Box& b)
{
    return b.isEmpty() ? QRect() : QRect(b.l, b.t, b.width(), b.height());
}

} // namespace

QRect renderTransitionFrame(QImage& frame, const FrameInput& input)
{
    if (!input.newImage || input.newImage->isNull())
        return QRect();
    QImage newHolder;
    QImage oldHolder;
    const QImage& newImage = asRgb888(*input.newImage, newHolder);
    const int W = newImage.width();
    const int H = newImage.height();
    if (frame.size() != newImage.size() || frame.format() != QImage::Format_RGB888)
        frame = QImage(W, H, QImage::Format_RGB888);

    const int p = std::clamp(input.progress, 0, 100);
    const int step = std::clamp(input.step, 1, 100);
    const TransitionStyle& style = transitionStyle(input.style);

    // 1. The frame starts as the old image.
    if (input.oldImage && !input.oldImage->isNull())
        copyWhole(asRgb888(*input.oldImage, oldHolder), frame);
    else
        frame.fill(Qt::black);

    // 2.
    if (input.hooks && input.hooks->beforeNewFrame)
        input.hooks->beforeNewFrame(newImage, frame);

    // 3. Progress extents, whole-image source and destination, empty clip region.
    const ProgressExtents e = progressExtents(W, H, p, step);
    thread_local ClipRegion region;
    thread_local ClipRegion scratch;
    RandomSource& random = input.random ? *input.random : appRandom();
    StyleFrame f(frame, newImage, p, step, e, random, input.hooks, region, scratch);

    // 4. The style's step. At 0 the frame is the old image and at 100 the whole new image
    // whatever the style, so the steps that only prepare the composition are left out there;
    // this also keeps the extra copies of some rectangle styles from showing slivers of the
    // new image at 0. Style 0 still calls a custom-draw handler on every frame.
    bool drawn = false;
    switch (style.family) {
    case StyleFamily::Swap:
        if (p > 0 || (input.hooks && input.hooks->customDraw)) {
            style.step(f);
            drawn = true;
        }
        break;
    case StyleFamily::RectCopy:
        if (p > 0 && p < 100)
            style.step(f);
        break;
    case StyleFamily::ClipShape:
        if (p > 0 && p < 100) {
            region.reset(W, H);
            style.step(f);
        }
        break;
    case StyleFamily::Pixel:
        if (p < 100)
            style.step(f);
        break;
    }

    // 5. Composition.
    Box changed = f.all();
    if (p == 100 || f.cut) {
        if (!(f.cut && drawn))
            copyWhole(newImage, frame);
    } else if (p > 0) {
        switch (style.family) {
        case StyleFamily::RectCopy:
            stretchCopy(newImage, f.S, frame, f.D);
            changed = f.changed.united(f.D.clipped(W, H));
            break;
        case StyleFamily::ClipShape:
            drawThrough(region, newImage, frame);
            break;
        case StyleFamily::Swap:  // what the custom-draw handler drew stays
        case StyleFamily::Pixel: // the step drew everything
            break;
        }
    }
    if (f.cut && input.cutToNewImage)
        *input.cutToNewImage = true;

    // 8.
    if (input.hooks && input.hooks->afterNewFrame)
        input.hooks->afterNewFrame(newImage, frame);
    return toRect(changed);
}

} // namespace gf
