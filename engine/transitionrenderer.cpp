#include "engine/transitionrenderer.h"

#include "engine/pivotturn.h"
#include "engine/rectcopy.h"
#include "engine/rowbands.h"
#include "engine/styleframe.h"
#include "engine/transitionstyles.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gf
{

namespace
{

constexpr Pixel kBlack = rgb(0, 0, 0);

void copyRow(Pixel* out, const Pixel* in, int count)
{
    std::memcpy(out, in, size_t(count) * sizeof(Pixel));
}

// The source into the frame at (0, 0); where the sizes differ, black around it.
void copyWhole(const Picture& source, Picture& frame)
{
    const int w = std::min(source.width(), frame.width());
    const int h = std::min(source.height(), frame.height());
    if (!source.sameSize(frame))
        frame.fill(kBlack);
    for (int row = 0; row < h; ++row)
        copyRow(frame.row(row), source.row(row), w);
}

// The columns [l, r) of a row from `in` into `out`, except those in `skip` (a box of the frame
// that the caller draws itself).
void copySkipping(Pixel* out, const Pixel* in, int row, int l, int r, const Box& skip)
{
    if (l >= r)
        return;
    if (skip.isEmpty() || row < skip.t || row >= skip.b || skip.r <= l || skip.l >= r) {
        copyRow(out + l, in + l, r - l);
        return;
    }
    if (skip.l > l)
        copyRow(out + l, in + l, skip.l - l);
    if (skip.r < r)
        copyRow(out + skip.r, in + skip.r, r - skip.r);
}

// Draws the new image through the clip region: every run of every row is one copy. With
// `oldImage` the frame does not hold the old image yet: it is taken from there between the runs.
// What lies in `oldSkip` of the old image and in `newSkip` of the new is left alone.
void drawThrough(const ClipRegion& region, const Picture* oldImage, const Picture& newImage,
                 Picture& frame, const Box& oldSkip, const Box& newSkip)
{
    const int W = frame.width();
    // Rows that a box spans from edge to edge are the caller's there, whatever the runs.
    auto spansRow = [W](const Box& skip, int row) {
        return row >= skip.t && row < skip.b && skip.l <= 0 && skip.r >= W;
    };
    for (int row = 0; row < region.height(); ++row) {
        if (spansRow(newSkip, row) && (!oldImage || spansRow(oldSkip, row)))
            continue;
        Pixel* out = frame.row(row);
        const Pixel* in = newImage.row(row);
        if (!oldImage) {
            region.forEachRun(row,
                              [&](int l, int r) { copySkipping(out, in, row, l, r, newSkip); });
            continue;
        }
        const Pixel* old = oldImage->row(row);
        int at = 0; // the old image goes in up to the next run
        region.forEachRun(row, [&](int l, int r) {
            copySkipping(out, old, row, at, l, oldSkip);
            copySkipping(out, in, row, l, r, newSkip);
            at = r;
        });
        copySkipping(out, old, row, at, W, oldSkip);
    }
}

// The frame holds the old image with the new image through `shown`; afterwards it holds it
// through `region`. Only the spans of rows where the two differ are written, each pixel once.
// Returns the box that changed.
Box drawDifference(const ClipRegion& shown, const ClipRegion& region, const Picture& oldImage,
                   const Picture& newImage, Picture& frame)
{
    Box changed{frame.width(), frame.height(), 0, 0};
    for (int row = 0; row < region.height(); ++row) {
        int left = 0;
        int right = 0;
        if (!shown.rowDifference(region, row, left, right))
            continue;
        changed = changed.united(Box{left, row, right, row + 1});
        Pixel* out = frame.row(row);
        const Pixel* oldRow = oldImage.row(row);
        const Pixel* newRow = newImage.row(row);
        int at = left; // what is left of [left, right) begins here
        region.forEachRun(row, [&](int l, int r) {
            l = std::max(l, at);
            r = std::min(r, right);
            if (l >= r)
                return;
            copyRow(out + at, oldRow + at, l - at);
            copyRow(out + l, newRow + l, r - l);
            at = r;
        });
        copyRow(out + at, oldRow + at, right - at);
    }
    return changed;
}

static_assert(RevealedArea::kMostBoxes >= StyleFrame::kMaxExtraCopies + 1,
              "a box for every copy of a rectangle style");

// What the final copy of a rectangle style writes for certain: all of its destination in the
// frame when its source lies inside the new image (nothing known otherwise).
Box finalCopyWrites(const Box& s, const Box& d, int W, int H)
{
    const bool covers = !s.isEmpty() && s.l >= 0 && s.r <= W && s.t >= 0 && s.b <= H;
    return covers ? d.clipped(W, H) : Box{};
}

// The old image into the columns [l, r) of one row of the frame, except those in `written` and
// in `skip`.
void copyOldBeside(const Picture& oldImage, Picture& frame, int row, int l, int r,
                   const Box& written, const Box& skip = Box{})
{
    Pixel* out = frame.row(row);
    const Pixel* in = oldImage.row(row);
    if (written.isEmpty() || row < written.t || row >= written.b || written.r <= l ||
        written.l >= r) {
        copySkipping(out, in, row, l, r, skip);
        return;
    }
    copySkipping(out, in, row, l, std::min(r, std::max(l, written.l)), skip);
    copySkipping(out, in, row, std::max(l, std::min(r, written.r)), r, skip);
}

// The old image into rows [firstRow, endRow) of the frame, except where the final copy of a
// rectangle style will write.
void copyOldAround(const Picture& oldImage, const Box& s, const Box& d, Picture& frame,
                   int firstRow, int endRow, const Box& skip)
{
    const Box written = finalCopyWrites(s, d, frame.width(), frame.height());
    for (int row = firstRow; row < endRow; ++row)
        copyOldBeside(oldImage, frame, row, 0, frame.width(), written, skip);
}

// The frame before showed the old image outside `shown`'s boxes: the old image goes back into
// them (rows [firstRow, endRow)), except where the final copy will write.
void putOldBack(const Picture& oldImage, const RevealedArea& shown, const Box& s, const Box& d,
                Picture& frame, int firstRow, int endRow)
{
    const int W = frame.width();
    const int H = frame.height();
    const Box written = finalCopyWrites(s, d, W, H);
    for (int i = 0; i < shown.boxCount; ++i) {
        const Box b = shown.boxes[i].clipped(W, H);
        if (b.isEmpty())
            continue;
        for (int row = std::max(b.t, firstRow); row < std::min(b.b, endRow); ++row)
            copyOldBeside(oldImage, frame, row, b.l, b.r, written);
    }
}

// The pixel styles work out every pixel anew: a large frame is drawn by two threads at once,
// in tiles of rows that each takes in turn (a pivot's rows differ in cost).
void stepInTiles(StyleFrame& f, StyleStep step, long long fromPixels)
{
    constexpr int kTileRows = 32;
    inSharedTiles(f.W, f.H, fromPixels, kTileRows, [&](int firstRow, int endRow) {
        StyleFrame band = f;
        band.rowFrom = firstRow;
        band.rowTo = endRow;
        step(band);
    });
}

// Whether the final copy of a rectangle style puts the new image where it belongs, unscaled.
bool isUnmovedCopy(const StyleFrame& f)
{
    return f.extraCount == 0 && f.S == f.D;
}

// Whether every copy of a rectangle style, the final one and those before, puts the new image
// where it belongs, unscaled and not mirrored.
bool allCopiesUnmoved(const StyleFrame& f)
{
    for (int i = 0; i < f.extraCount; ++i) {
        const StyleFrame::Copy& c = f.extras[i];
        if (c.s != c.d || c.mirrorX || c.mirrorY)
            return false;
    }
    return f.S == f.D;
}

// `area` split by `box`: what lies in it into `inside`, the rest stays in `area`.
void splitByBox(ClipRegion& area, const Box& box, ClipRegion& inside)
{
    if (box.l <= 0 && box.t <= 0 && box.r >= area.width() && box.b >= area.height()) {
        // All of it: the memory of both is kept.
        std::swap(area, inside);
        area.reset(inside.width(), inside.height());
        return;
    }
    inside.reset(area.width(), area.height());
    if (box.isEmpty())
        return;
    inside.addRect(box.l, box.t, box.r, box.b);
    inside.intersect(area);
    area.exclusiveOr(inside);
}

// `out` as every pixel of the frame that is not in `region`.
void complementOf(const ClipRegion& region, ClipRegion& out)
{
    thread_local ClipRegion everything; // made anew only for another size
    if (everything.width() != region.width() || everything.height() != region.height()) {
        everything.reset(region.width(), region.height());
        everything.fill();
    }
    out = region;
    out.exclusiveOr(everything);
}

} // namespace

Box renderTransitionFrame(Picture& frame, const FrameInput& input)
{
    if (input.revealed) {
        input.revealed->known = false;
        input.revealed->boxesKnown = false;
        input.revealed->spansKnown = false;
    }
    if (!input.newImage || input.newImage->isNull())
        return Box{};
    const Picture& newImage = *input.newImage;
    const int W = newImage.width();
    const int H = newImage.height();
    // Where the frame reads each image, told to the caller once, before it reads them; and
    // where the caller draws an image straight into the frame, which is then left alone.
    bool readsTold = false;
    Box oldSkip;
    Box newSkip;
    auto tellReads = [&](const ClipRegion* oldRead, const ClipRegion* newRead,
                         const ClipRegion* oldPaint = nullptr, const ClipRegion* newPaint = nullptr,
                         const NewImagePlacement& newPlacement = NewImagePlacement{}) {
        if (input.beforeReading && !readsTold)
            input.beforeReading(oldRead, newRead, oldPaint, newPaint, newPlacement);
        readsTold = true;
    };
    thread_local ClipRegion oldRead;
    thread_local ClipRegion newRead;
    thread_local ClipRegion oldPaint;
    thread_local ClipRegion newPaint;
    thread_local ClipRegion nothing; // made anew only for another size
    if (input.beforeReading && (nothing.width() != W || nothing.height() != H))
        nothing.reset(W, H);
    // Hooks may look at anything; an old image of another size is copied whole.
    const FrameHooks* hooks = input.hooks;
    if ((hooks && (hooks->beforeNewFrame || hooks->customDraw || hooks->afterNewFrame)) ||
        !input.oldImage || !input.oldImage->sameSize(newImage))
        tellReads(nullptr, nullptr);

    bool frameKept = true; // the frame still holds what it held
    if (!frame.sameSize(newImage) || frame.isNull()) {
        frame = Picture(W, H);
        frameKept = false;
    }

    // The old image as W x H: another size is drawn at (0, 0) over black.
    Picture oldHolder;
    const Picture* oldImage = &oldHolder;
    if (input.oldImage && !input.oldImage->isNull() && input.oldImage->sameSize(newImage)) {
        oldImage = input.oldImage;
    } else {
        oldHolder = Picture(W, H, kBlack);
        if (input.oldImage && !input.oldImage->isNull())
            copyWhole(*input.oldImage, oldHolder);
    }

    const int p = std::clamp(input.progress, 0, 100);
    const int step = std::clamp(input.step, 1, 100);
    const TransitionStyle& style = transitionStyle(input.style);
    const bool customDraw = style.family == StyleFamily::Swap && hooks && hooks->customDraw;

    // The frame starts as the old image. When nothing looks at the frame before the style has
    // drawn, the old image is copied only where the style leaves it showing.
    bool oldInFrame = false;
    // A before-frame handler, a custom-draw handler and the start frame see the whole old image.
    if ((hooks && hooks->beforeNewFrame) || customDraw || p == 0) {
        tellReads(nullptr, &nothing);
        copyWhole(*oldImage, frame);
        oldInFrame = true;
        if (hooks && hooks->beforeNewFrame)
            hooks->beforeNewFrame(newImage, frame);
    }

    // Progress extents, whole-image source and destination, empty clip region.
    const ProgressExtents e = progressExtents(W, H, p, step);
    thread_local ClipRegion region;
    thread_local ClipRegion scratch;
    RandomSource& random = input.random ? *input.random : threadRandom();
    StyleFrame f(frame, newImage, p, step, e, random, hooks, region, scratch);

    // Hooks may draw anything anywhere; a custom draw too.
    const bool anyHook = hooks && (hooks->beforeNewFrame || hooks->afterNewFrame || customDraw);
    // The frame still holds the frame before, of this transition.
    const bool overFrameBefore =
        input.shown && frameKept && !oldInFrame && !anyHook && oldImage == input.oldImage;
    // Drawn through a revealed area, it is drawn again only where the new area differs.
    const bool fromShown = overFrameBefore && input.shown->known &&
                           input.shown->area.width() == W && input.shown->area.height() == H;
    // Drawn by a rectangle style (or the old image alone), it shows the old image outside the
    // boxes that style drew into.
    const bool oldOutsideBoxes = overFrameBefore && input.shown->boxesKnown;
    bool drewFromShown = false;
    auto drawFromShown = [&] {
        drewFromShown = true;
        return drawDifference(input.shown->area, region, *oldImage, newImage, frame);
    };
    // The frame as the new image through `region` and the old image around it, each read (or
    // drawn straight into the frame by the caller) only there.
    auto showThroughRegion = [&] {
        if (input.beforeReading && !readsTold) {
            complementOf(region, oldRead);
            newRead = region;
            if (!overFrameBefore && !oldInFrame) {
                oldSkip = input.oldPainted.clipped(W, H);
                newSkip = input.newPainted.clipped(W, H);
            }
            splitByBox(oldRead, oldSkip, oldPaint);
            splitByBox(newRead, newSkip, newPaint);
            // The old image is drawn across the narrow gaps between its runs too: the new image
            // goes there after it. A row of many short runs then takes a few long ones.
            constexpr int kNarrowGap = 16;
            oldPaint.closeGaps(kNarrowGap);
            tellReads(&oldRead, &newRead, &oldPaint, &newPaint);
        }
        if (fromShown)
            return drawFromShown();
        drawThrough(region, oldInFrame ? nullptr : oldImage, newImage, frame, oldSkip, newSkip);
        return f.all();
    };

    // The style's step and the composition. At 0 the frame is the old image and at 100
    // the whole new image whatever the style, so the steps that only prepare the composition are
    // left out there; this also keeps the extra copies of some rectangle styles from showing
    // slivers of the new image at 0. Style 0 calls a custom-draw handler on every frame.
    Box changed = f.all();
    if (customDraw)
        style.step(f); // what the handler draws stays, up to the end
    if (p == 100) {
        tellReads(&nothing, nullptr);
        if (fromShown) {
            region.reset(W, H);
            region.fill();
            changed = drawFromShown();
        } else {
            copyWhole(newImage, frame);
        }
    } else if (p > 0) {
        switch (style.family) {
        case StyleFamily::Swap:
            if (!customDraw) {
                tellReads(&nothing, nullptr);
                style.step(f); // the cut: the whole new image
                oldInFrame = true;
            }
            break;
        case StyleFamily::RectCopy: {
            style.step(f);
            if (input.beforeReading && !readsTold && !fromShown && f.extraCount > 0 &&
                allCopiesUnmoved(f)) {
                // Copies that each put the new image in its place show it through the boxes
                // they cover, as a shape does.
                region.reset(W, H);
                for (int i = 0; i < f.extraCount; ++i)
                    region.addRect(f.extras[i].d.l, f.extras[i].d.t, f.extras[i].d.r,
                                   f.extras[i].d.b);
                region.addRect(f.D.l, f.D.t, f.D.r, f.D.b);
                showThroughRegion();
                changed = f.changed.united(f.D.clipped(W, H));
                break;
            }
            if (input.beforeReading && !readsTold) {
                // The copies read only the pixels of their sources that they take (a copy that
                // squeezes or slides its source takes only some); the old image shows wherever
                // the last does not surely write.
                newRead.reset(W, H);
                for (int i = 0; i < f.extraCount; ++i) {
                    const StyleFrame::Copy& c = f.extras[i];
                    addStretchCopyReads(newRead, Size{W, H}, c.s, Size{W, H}, c.d, c.mirrorX,
                                        c.mirrorY);
                }
                addStretchCopyReads(newRead, Size{W, H}, f.S, Size{W, H}, f.D);
                const Box written = finalCopyWrites(f.S, f.D, W, H);
                thread_local ClipRegion writtenArea;
                writtenArea.reset(W, H);
                writtenArea.addRect(written.l, written.t, written.r, written.b);
                complementOf(writtenArea, oldRead);
                const bool painting = !overFrameBefore && !oldInFrame;
                oldSkip = painting ? input.oldPainted.clipped(W, H) : Box{};
                splitByBox(oldRead, oldSkip, oldPaint);
                // A single copy of the new image, moved and not enlarged: where it puts the
                // caller's box of the new image, the caller draws it into the frame itself; the
                // copy takes the rest. (Enlarged, the copy's pixels are more than those it
                // takes: they are drawn where they are taken from, fewer, and copied.)
                const bool single =
                    f.extraCount == 0 && f.D.width() <= f.S.width() && f.D.height() <= f.S.height();
                if (painting && single && !input.newPainted.isEmpty()) {
                    const Box from = input.newPainted.clipped(W, H);
                    newSkip = copyDestinationOf(f.S, f.D, from, Size{W, H});
                    thread_local ClipRegion taken;
                    splitByBox(newRead, from, taken);
                    newPaint.reset(W, H);
                    newPaint.addRect(newSkip.l, newSkip.t, newSkip.r, newSkip.b);
                    tellReads(&oldRead, &newRead, &oldPaint, &newPaint,
                              NewImagePlacement{true, f.S, f.D});
                } else {
                    tellReads(&oldRead, &newRead, &oldPaint);
                }
            }
            if (fromShown && isUnmovedCopy(f)) {
                region.reset(W, H);
                region.addRect(f.D.l, f.D.t, f.D.r, f.D.b);
                changed = drawFromShown();
                break;
            }
            inTwoBands(W, H, input.twoBandsFromPixels, [&](int firstRow, int endRow) {
                if (oldOutsideBoxes)
                    putOldBack(*oldImage, *input.shown, f.S, f.D, frame, firstRow, endRow);
                else if (!oldInFrame)
                    copyOldAround(*oldImage, f.S, f.D, frame, firstRow, endRow, oldSkip);
                for (int i = 0; i < f.extraCount; ++i) {
                    const StyleFrame::Copy& c = f.extras[i];
                    stretchCopy(newImage, c.s, frame, c.d, c.mirrorX, c.mirrorY, firstRow, endRow);
                }
                stretchCopy(newImage, f.S, frame, f.D, false, false, firstRow, endRow, newSkip);
            });
            changed = f.changed.united(f.D.clipped(W, H));
            break;
        }
        case StyleFamily::ClipShape:
            region.reset(W, H);
            style.step(f);
            changed = showThroughRegion();
            break;
        case StyleFamily::Pixel: {
            // A frame that holds the old image everywhere, or outside what the frame before
            // turned, needs the old image only where that differs.
            f.oldImage =
                oldInFrame || (oldOutsideBoxes && input.shown->boxCount == 0) ? nullptr : oldImage;
            PivotTurn turn;
            if (input.beforeReading && !readsTold && pivotTurnOf(input.style, W, H, p, turn)) {
                // A pivot reads the new image only where its turned picture reaches the frame,
                // and the old image around that. Where the caller draws the old image into the
                // frame itself, all around, the pivot leaves the old image to it.
                newRead.reset(W, H);
                addPivotReads(turn, newRead);
                oldRead.reset(W, H);
                thread_local std::vector<int> turnSpans;
                turnSpans.resize(std::size_t(H) * 2);
                for (int row = 0; row < H; ++row) {
                    int& lo = turnSpans[std::size_t(row) * 2];
                    int& hi = turnSpans[std::size_t(row) * 2 + 1];
                    pivotRowSpan(turn, row, lo, hi);
                    oldRead.addSpan(row, 0, lo);
                    oldRead.addSpan(row, hi, W);
                }
                f.turnSpans = turnSpans.data();
                const Box painted = input.oldPainted.clipped(W, H);
                if (!overFrameBefore && !oldInFrame && painted == f.all()) {
                    splitByBox(oldRead, painted, oldPaint);
                    tellReads(&oldRead, &newRead, &oldPaint);
                    f.oldImage = nullptr;
                } else {
                    tellReads(&oldRead, &newRead);
                }
            }
            if (f.oldImage && overFrameBefore && input.shown->spansKnown &&
                input.shown->spans.size() == std::size_t(H) * 2)
                f.shownSpans = input.shown->spans.data();
            if (input.revealed && !anyHook) {
                input.revealed->spans.resize(std::size_t(H) * 2);
                f.drawnSpans = input.revealed->spans.data();
            }
            f.largeFrame = (long long)W * H >= input.twoBandsFromPixels;
            tellReads(nullptr, nullptr);
            stepInTiles(f, style.step, input.twoBandsFromPixels);
            break;
        }
        }
    }
    if (f.cut && input.cutToNewImage)
        *input.cutToNewImage = true;
    if (input.drewFromShown)
        *input.drewFromShown = drewFromShown;

    if (RevealedArea* revealed = input.revealed) {
        revealed->known = !anyHook;
        revealed->boxesKnown = false;
        revealed->boxCount = 0;
        revealed->spansKnown = !anyHook && p > 0 && p < 100 && style.family == StyleFamily::Pixel;
        if (!anyHook && (p == 0 || p == 100 || style.family == StyleFamily::Swap ||
                         style.family == StyleFamily::RectCopy)) {
            revealed->boxesKnown = true;
            auto addBox = [&](const Box& b) {
                const Box c = b.clipped(W, H);
                if (!c.isEmpty() && revealed->boxCount < RevealedArea::kMostBoxes)
                    revealed->boxes[revealed->boxCount++] = c;
            };
            if (p == 100 || (p > 0 && style.family == StyleFamily::Swap)) {
                addBox(f.all());
            } else if (p > 0) {
                for (int i = 0; i < f.extraCount; ++i)
                    addBox(f.extras[i].d);
                addBox(f.D);
            }
        }
        if (!anyHook) {
            if (style.family == StyleFamily::ClipShape && p > 0 && p < 100) {
                revealed->area = region;
            } else {
                revealed->area.reset(W, H);
                if (p == 100 || (p > 0 && style.family == StyleFamily::Swap))
                    revealed->area.fill();
                else if (p > 0 && style.family == StyleFamily::RectCopy && isUnmovedCopy(f))
                    revealed->area.addRect(f.D.l, f.D.t, f.D.r, f.D.b);
                else if (p > 0)
                    revealed->known = false;
            }
        }
    }

    if (hooks && hooks->afterNewFrame)
        hooks->afterNewFrame(newImage, frame);
    return changed.isEmpty() ? Box{} : changed;
}

} // namespace gf
