/*
 * Keeps a scene's progress through its time and redraws its moving picture and caption into an
 * image. progressAt maps time along a straight line from the progress remembered at `fromMs` up to
 * 1 at `endMs`. runUntil re-anchors that line at the current progress, so a new end time never
 * makes the picture jump. draw first restores the caption's box, then draws the picture, then the
 * caption on top. drawPicture either copies through a placement or filters the picture, lending
 * keptRows for vertical pans.
 */
#include "engine/movingscene.h"

#include "engine/compose.h"

#include <algorithm>

namespace gf
{

double MovingScene::progressAt(double nowMs) const
{
    // An empty or reversed span counts as finished, and this also avoids dividing by zero.
    if (endMs <= fromMs || nowMs >= endMs)
        return 1;
    // Example: fromProgress 0.4, fromMs 1000, endMs 3000 and nowMs 2000 give 0.4 + 0.6 * 1000 /
    // 2000 = 0.7.
    const double t = fromProgress + (1 - fromProgress) * (nowMs - fromMs) / (endMs - fromMs);
    // A time before fromMs gives less than fromProgress, so the clamp keeps the result within [0,
    // 1].
    return std::clamp(t, 0.0, 1.0);
}

void MovingScene::runUntil(double nowMs, double untilMs)
{
    // This must read the progress through the old anchors before they are replaced.
    fromProgress = progressAt(nowMs);
    fromMs = nowMs;
    endMs = untilMs;
}

Box MovingScene::box(Size size) const
{
    return target.clipped(size.width, size.height).united(caption.box);
}

namespace
{

// The most memory a scene keeps its picture's rows filtered across in: a picture of the screen's
// size at 3840 x 2160 takes 33 MB.
constexpr long long kMostKeptBytes = 128ll << 20;

} // namespace

void MovingScene::draw(Picture& image, const Picture& background, double progress,
                       const ClipRegion* within) const
{
    // Clears the caption drawn at the earlier moment, so that the caption can be drawn again after
    // the picture and stay on top.
    if (!caption.isEmpty())
        copyBox(image, backdrop.isNull() ? background : backdrop, caption.box);
    drawPicture(image, progress, within);
    if (!caption.isEmpty())
        caption.drawOver(image);
}

void MovingScene::drawPicture(Picture& image, double progress, const ClipRegion* within,
                              const NewImagePlacement& placement, const FrameMix* mix) const
{
    const SourceWindow window =
        motionWindow(motion, amount, Size{picture.width(), picture.height()}, progress);
    // The copied path uses the placement's offsets and gets neither keptRows nor mix.
    if (placement.copied) {
        drawPictureWindowCopied(picture, window, target, placement.s, image, placement.d, within);
        return;
    }
    const Box drawn = target.clipped(image.width(), image.height());
    // For example, 4 * 3840 * 8000 is about 123 MB, under the limit, so those rows are kept.
    const bool keep = (motion == Motion::PanUp || motion == Motion::PanDown) &&
                      4ll * drawn.width() * picture.height() <= kMostKeptBytes;
    drawPictureWindow(picture, window, image, target, within, keep ? &keptRows : nullptr, mix);
}

Picture opaqueOver(const Picture& picture, const Picture& background, const Box& target)
{
    bool opaque = true;
    // The row loop stops after the first row that holds a pixel with alpha below 255.
    for (int y = 0; y < picture.height() && opaque; ++y) {
        const Pixel* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            opaque = opaque && alphaOf(row[x]) == 255;
    }
    if (opaque)
        return picture;
    Picture out(picture.width(), picture.height());
    for (int y = 0; y < out.height(); ++y) {
        // For example, target.t = -5 and y = 0 read background row 0.
        const Pixel* under = background.row(std::clamp(target.t + y, 0, background.height() - 1));
        Pixel* row = out.row(y);
        for (int x = 0; x < out.width(); ++x)
            row[x] = under[std::clamp(target.l + x, 0, background.width() - 1)];
    }
    // The picture's own pixels are blended over the copied background.
    drawPicture(out, picture, Point{0, 0});
    return out;
}

} // namespace gf
