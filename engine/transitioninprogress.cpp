#include "engine/transitioninprogress.h"

#include "engine/compose.h"
#include "engine/fademix.h"
#include "engine/schedule.h"
#include "engine/transitionstyles.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace gf
{

namespace
{

// Calls f(row, l, r) for the columns [l, r) of every row of a W x H frame that lie outside
// `box`.
template <typename F> void forEachOutside(const Box& box, int W, int H, F&& f)
{
    const Box b = box.clipped(W, H);
    for (int row = 0; row < H; ++row) {
        if (b.isEmpty() || row < b.t || row >= b.b) {
            f(row, 0, W);
            continue;
        }
        if (b.l > 0)
            f(row, 0, b.l);
        if (b.r < W)
            f(row, b.r, W);
    }
}

} // namespace

void TransitionInProgress::takeLeaving(std::unique_ptr<MovingScene> leaving, double nowMs,
                                       double untilMs)
{
    m_leaving = std::move(leaving);
    if (m_leaving)
        m_leaving->runUntil(nowMs, untilMs);
}

void TransitionInProgress::begin(const Picture& frame, const Picture& background,
                                 const Picture& target, Picture spare, double nowMs,
                                 double lengthMs, int step)
{
    const bool fromBackground = m_oldImage.bits() == background.bits() && !m_oldImage.isNull();
    if (!fromBackground) {
        if (!m_oldImage.sameSize(frame))
            m_oldImage =
                spare.sameSize(frame) ? std::move(spare) : Picture(frame.width(), frame.height());
        copyBox(m_oldImage, frame, Box::fromSize(0, 0, frame.width(), frame.height()));
    }
    m_newImage = target;
    m_startMs = nowMs;
    m_lengthMs = lengthMs;
    m_step = step;
    m_lastProgress = 0; // the frame shows the old image: progress 0
    m_lastChanged = Box{};
    // The frame holds the old image, the new image nowhere yet; when the old image is the
    // background, the first frame is drawn whole, over whatever the frame holds.
    m_aroundBoxDrawn = false;
    m_shown.known = !fromBackground;
    m_shown.area.reset(frame.width(), frame.height());
    m_shown.boxesKnown = !fromBackground;
    m_shown.boxCount = 0;
    m_shown.spansKnown = false;
}

TransitionInProgress::Frame TransitionInProgress::draw(Picture& frame, const Picture& background,
                                                       MovingScene* incoming, RandomSource& random,
                                                       double nowMs)
{
    Frame result;
    const int progress =
        transitionProgress(std::int64_t(nowMs - m_startMs), std::int64_t(m_lengthMs));
    bool cut = false;
    if (progress != m_lastProgress || m_style == 0 || m_leaving || incoming) {
        // A picture that moves is drawn at this moment into its image, where the frame shows
        // that image; the frame then changes wherever it shows.
        Box moved;
        const Size size{frame.width(), frame.height()};
        if (m_leaving)
            moved = m_leaving->box(size);
        if (incoming)
            moved = moved.united(incoming->box(size));
        FrameInput input;
        input.oldImage = &m_oldImage;
        input.newImage = &m_newImage;
        input.style = m_style;
        input.progress = m_style == 0 ? 100 : progress;
        input.step = m_step;
        input.random = &random;
        input.cutToNewImage = &cut;
        // Two uncaptioned pictures in one box over the show's background: around the box both
        // images are the background, which a style that shows each pixel of one image or the
        // other in its place keeps in the frame once it is there. The frames after the first
        // then leave it as it is: each picture counts as drawn into the frame itself anywhere,
        // which around its box is nothing to do.
        const bool oneBox = m_leaving && incoming && m_leaving->caption.isEmpty() &&
                            incoming->caption.isEmpty() && m_leaving->overBackground &&
                            incoming->overBackground && m_leaving->target == incoming->target &&
                            transitionStyle(m_style).family == StyleFamily::ClipShape &&
                            frame.sameSize(m_newImage) && m_oldImage.sameSize(m_newImage);
        if (m_leaving || incoming) {
            // A picture without a caption over it is drawn straight into the frame where the
            // frame shows it unmoved, rather than into its image and copied.
            if (m_leaving && m_leaving->caption.isEmpty())
                input.oldPainted = m_leaving->target;
            if (incoming && incoming->caption.isEmpty())
                input.newPainted = incoming->target;
            if (oneBox && m_aroundBoxDrawn) {
                input.oldPainted = Box::fromSize(0, 0, frame.width(), frame.height());
                input.newPainted = input.oldPainted;
            }
            input.beforeReading = [&](const ClipRegion* oldRead, const ClipRegion* newRead,
                                      const ClipRegion* oldPaint, const ClipRegion* newPaint,
                                      const NewImagePlacement& newPlacement) {
                if (m_leaving) {
                    const double at = m_leaving->progressAt(nowMs);
                    m_leaving->draw(m_oldImage, background, at, oldRead);
                    if (oldPaint)
                        m_leaving->drawPicture(frame, at, oldPaint);
                }
                if (incoming) {
                    const double at = incoming->progressAt(nowMs);
                    incoming->draw(m_newImage, background, at, newRead);
                    if (newPaint)
                        incoming->drawPicture(frame, at, newPaint, newPlacement);
                }
            };
        }
        // Moving pictures change both images on every frame: nothing of the frame before
        // stays.
        const bool still = !m_leaving && !incoming;
        bool fromShown = false;
        if (still) {
            input.shown = &m_shown;
            input.revealed = &m_built;
            input.drewFromShown = &fromShown;
        }
        // The fade into a moving picture without a caption is drawn as the picture is.
        const bool fadeInto = m_style == kFadeStyle && input.progress > 0 && input.progress < 100 &&
                              incoming && incoming->caption.isEmpty() &&
                              frame.sameSize(m_newImage) && m_oldImage.sameSize(m_newImage);
        const Box drawn =
            fadeInto ? fadeIntoMovingPicture(frame, background, *incoming, nowMs, input.progress)
                     : renderTransitionFrame(frame, input);
        if (fromShown) {
            result.changed = drawn;
            m_lastChanged = Box::fromSize(0, 0, frame.width(), frame.height());
        } else {
            // What the frame before changed may have been put back by this one.
            result.changed = drawn.united(m_lastChanged).united(moved);
            m_lastChanged = drawn;
        }
        if (still && (m_built.known || m_built.boxesKnown || m_built.spansKnown)) {
            std::swap(m_shown, m_built);
        } else {
            forgetTheShownArea();
        }
        m_aroundBoxDrawn = oneBox;
        m_lastProgress = input.progress;
        result.drawn = true;
    }
    result.done = m_lastProgress >= 100 || cut;
    return result;
}

// The old image goes into the frame (the picture going out, when it has no caption, drawn straight
// into it), and the new picture is mixed into it as it is drawn, a row at a time: the frame is
// written once more and read once, rather than both images written whole and read again.
Box TransitionInProgress::fadeIntoMovingPicture(Picture& frame, const Picture& background,
                                                const MovingScene& incoming, double nowMs,
                                                int progress)
{
    const int W = frame.width();
    const int H = frame.height();
    if (m_leaving && m_leaving->caption.isEmpty()) {
        // Around its box the old image is what the frame showed when the transition began.
        forEachOutside(m_leaving->target, W, H, [&](int row, int l, int r) {
            std::memcpy(frame.row(row) + l, m_oldImage.row(row) + l,
                        std::size_t(r - l) * sizeof(Pixel));
        });
        m_leaving->drawPicture(frame, m_leaving->progressAt(nowMs), nullptr);
    } else {
        if (m_leaving)
            m_leaving->draw(m_oldImage, background, m_leaving->progressAt(nowMs));
        copyBox(frame, m_oldImage, Box{0, 0, W, H});
    }
    const FrameMix mix{std::uint16_t(100 - progress), std::uint16_t(progress)};
    forEachOutside(incoming.target, W, H, [&](int row, int l, int r) {
        auto* out = reinterpret_cast<unsigned char*>(frame.row(row) + l);
        const auto* in = reinterpret_cast<const unsigned char*>(m_newImage.row(row) + l);
        mixRow(out, out, in, 4 * (r - l), mix.keep, mix.take);
    });
    incoming.drawPicture(frame, incoming.progressAt(nowMs), nullptr, NewImagePlacement{}, &mix);
    return Box{0, 0, W, H};
}

bool TransitionInProgress::redrawsEveryPixelAt(double nowMs, bool incomingMoves) const
{
    if (m_leaving || incomingMoves || m_lastProgress >= 100)
        return false;
    if (transitionStyle(m_style).family != StyleFamily::Pixel)
        return false;
    // A frame is drawn only when the progress moves on.
    return transitionProgress(std::int64_t(nowMs - m_startMs), std::int64_t(m_lengthMs)) !=
           m_lastProgress;
}

void TransitionInProgress::finish(bool anotherFollows)
{
    m_leaving.reset();
    if (anotherFollows)
        return;
    m_oldImage = Picture();
    m_newImage = Picture();
}

void TransitionInProgress::forgetTheFrame()
{
    m_aroundBoxDrawn = false;
    forgetTheShownArea();
}

void TransitionInProgress::forgetTheShownArea()
{
    m_shown.known = false;
    m_shown.boxesKnown = false;
    m_shown.spansKnown = false;
}

void TransitionInProgress::clear()
{
    m_oldImage = Picture();
    m_newImage = Picture();
    m_leaving.reset();
}

} // namespace gf
