#include "engine/show.h"

#include "engine/compose.h"
#include "engine/error.h"
#include "engine/motion.h"
#include "engine/profileini.h"
#include "engine/randomsource.h"
#include "engine/scenelayout.h"
#include "engine/schedule.h"
#include "engine/transitionrenderer.h"
#include "engine/transitionstyles.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace gf
{

namespace
{

// A colour reference as the project stores it (0x00BBGGRR) as a pixel.
Pixel pixelOfColorRef(int ref)
{
    return rgb(ref & 255, (ref >> 8) & 255, (ref >> 16) & 255);
}

Caption captionOf(const EngineScene& scene, Size screen)
{
    Caption c;
    c.text = scene.caption;
    c.font.family = scene.captionFontName;
    c.font.pointSize = std::clamp(scene.captionFontSize, 1, 500);
    c.font.bold = scene.bold;
    c.font.italic = scene.italic;
    c.font.underline = scene.underline;
    c.font.strikeOut = scene.strikeOut;
    c.colour = pixelOfColorRef(scene.fontColor);
    c.shadow = scene.captionShadow;
    c.placement.position = scene.captionPosition;
    c.placement.customX = captionPixels(scene.captionX, screen.width);
    c.placement.customY = captionPixels(scene.captionY, screen.height);
    return c;
}

} // namespace

const char kNoPictureCanBeShown[] = "No picture of this screen saver can be shown.";

ShowSetup readShowSetup(const ProfileIni& ini)
{
    ShowSetup setup;
    setup.options = readShowOptions(ini);
    setup.scenes.reserve(std::size_t(setup.options.imageCount));
    for (int n = 0; n < setup.options.imageCount; ++n)
        setup.scenes.push_back(readScene(ini, n));
    return setup;
}

// A scene whose picture pans or zooms: what it takes to draw the scene again at any moment of
// its time, into the image that shows it, touching only the picture's box and the caption's.
struct Show::Moving {
    Picture picture; // the scene's picture at its box's size, opaque
    Box target;      // where it goes in the image (it may reach past the screen's edges)
    Motion motion = Motion::None;
    int amount = kMotionAmountDefault;
    // The caption as it draws over black and over white, cut to where it draws: a channel
    // under it becomes dark + under * (light - dark) / 255, as if drawn there.
    Picture captionDark;
    Picture captionLight;
    Box captionBox;
    // The progress through the scene's time runs evenly from `fromProgress` at `fromMs` to 1
    // at `endMs`.
    double fromMs = 0;
    double fromProgress = 0;
    double endMs = 0;

    double progressAt(double nowMs) const
    {
        if (endMs <= fromMs || nowMs >= endMs)
            return 1;
        const double t = fromProgress + (1 - fromProgress) * (nowMs - fromMs) / (endMs - fromMs);
        return std::clamp(t, 0.0, 1.0);
    }
    // From `nowMs` on, the picture moves on from where it is to its end at `untilMs`.
    void runUntil(double nowMs, double untilMs)
    {
        fromProgress = progressAt(nowMs);
        fromMs = nowMs;
        endMs = untilMs;
    }
    // What a redraw changes in an image of `size`.
    Box box(Size size) const { return target.clipped(size.width, size.height).united(captionBox); }
    // Draws the scene at `progress` into `image`, which shows it already at another moment
    // over `background` (of the image's size).
    void draw(Picture& image, const Picture& background, double progress) const
    {
        if (!captionBox.isEmpty())
            copyBox(image, background, captionBox);
        drawPictureWindow(
            picture,
            motionWindow(motion, amount, Size{picture.width(), picture.height()}, progress), image,
            target);
        if (!captionBox.isEmpty())
            drawCaptionLayer(image);
    }
    void drawCaptionLayer(Picture& image) const
    {
        const Box b = captionBox.clipped(image.width(), image.height());
        for (int y = b.t; y < b.b; ++y) {
            Pixel* out = image.row(y) + b.l;
            const Pixel* dark = captionDark.row(y - captionBox.t) + (b.l - captionBox.l);
            const Pixel* light = captionLight.row(y - captionBox.t) + (b.l - captionBox.l);
            for (int x = 0; x < b.width(); ++x) {
                const Pixel under = out[x];
                Pixel mixed = under & 0xff000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int d = int((dark[x] >> shift) & 255);
                    const int l = int((light[x] >> shift) & 255);
                    const int u = int((under >> shift) & 255);
                    const int v = std::clamp(d + (u * (l - d) + 127) / 255, 0, 255);
                    mixed |= Pixel(v) << shift;
                }
                out[x] = mixed;
            }
        }
    }
};

namespace
{

// The picture drawn over what lies under its box in `background` (the nearest edge pixel
// beyond the screen), where it is not opaque; the picture itself when it is.
Picture opaqueOver(const Picture& picture, const Picture& background, const Box& target)
{
    bool opaque = true;
    for (int y = 0; y < picture.height() && opaque; ++y) {
        const Pixel* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            opaque = opaque && alphaOf(row[x]) == 255;
    }
    if (opaque)
        return picture;
    Picture out(picture.width(), picture.height());
    for (int y = 0; y < out.height(); ++y) {
        const Pixel* under = background.row(std::clamp(target.t + y, 0, background.height() - 1));
        Pixel* row = out.row(y);
        for (int x = 0; x < out.width(); ++x)
            row[x] = under[std::clamp(target.l + x, 0, background.width() - 1)];
    }
    drawPicture(out, picture, Point{0, 0});
    return out;
}

} // namespace

// A scene's new image, made ready off the screen's thread.
struct Show::Prepared {
    int scene = -1;
    Picture image;
    std::unique_ptr<Moving> moving; // null when the picture holds still
    std::string error;
    // A picture of the screen's size with its memory already written, for the transition to
    // take the screen's frame into: fresh memory is slow to write the first time, and the
    // transition's first frame should not wait for that.
    Picture spare;
};

// One thread that prepares one scene at a time.
class Show::Worker
{
public:
    explicit Worker(std::function<void()> ready)
        : m_ready(std::move(ready)), m_thread([this] { run(); })
    {
    }
    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void request(std::function<Prepared()> job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = std::move(job);
            m_done = false;
            m_busy = true;
        }
        m_wake.notify_all();
    }
    bool busy() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_busy;
    }
    // The prepared scene, once it is ready.
    bool take(Prepared& out)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_done)
            return false;
        out = std::move(m_result);
        m_result = Prepared();
        m_done = false;
        return true;
    }
    // Waits for the job running and throws its result away.
    void drop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_busy; });
        m_result = Prepared();
        m_done = false;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || m_job; });
            if (m_stopping)
                return;
            std::function<Prepared()> job = std::move(m_job);
            m_job = nullptr;
            lock.unlock();
            Prepared result = job();
            lock.lock();
            m_result = std::move(result);
            m_done = true;
            m_busy = false;
            m_idle.notify_all();
            if (m_ready)
                m_ready();
        }
    }

    std::function<void()> m_ready;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::function<Prepared()> m_job;
    Prepared m_result;
    bool m_done = false;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

Show::Show(ShowSetup setup, Picture frame, ShowPictures& pictures, GlyphSource& glyphs,
           RandomSource& random, ShowEvents* events)
    : m_setup(std::move(setup)), m_frame(std::move(frame)), m_pictures(pictures), m_glyphs(glyphs),
      m_random(random), m_events(events)
{
    if (m_setup.decodeOnWorker)
        m_worker = std::make_unique<Worker>(m_setup.sceneReady);
}

Show::~Show()
{
    // The worker may be making a scene ready from the members below: it goes first.
    m_worker.reset();
}

void Show::start(double nowMs)
{
    if (m_phase != Phase::Idle)
        return;
    m_startMs = nowMs;
    const Size screen{m_frame.width(), m_frame.height()};
    const ShowOptions& o = m_setup.options;

    // The background: the colour, and over it the picture tiled or stretched.
    m_background = Picture(screen.width, screen.height, pixelOfColorRef(o.backgroundColor));
    if (o.backgroundMode == 2 && m_setup.hasBackground) {
        try {
            const Picture picture = m_pictures.backgroundPicture(screen);
            if (o.backgroundImageMode == 2)
                drawPicture(m_background, scaledPicture(picture, screen), Point{0, 0});
            else
                tilePicture(m_background, picture);
        } catch (const EngineError& e) {
            if (m_events)
                m_events->report(e.text());
        }
    }
    // The first scene's picture is made ready while the background goes on screen, and the
    // splash after it.
    if (!m_setup.scenes.empty())
        requestNext();
    copyBox(m_frame, m_background, Box::fromSize(0, 0, screen.width, screen.height));
    m_wholeFrame = true;
    if (m_setup.scenes.empty()) {
        end(nowMs, 1);
        return;
    }

    if (m_setup.hasSplash) {
        try {
            const Picture picture = m_pictures.splashPicture(screen);
            m_splashBox =
                splashBox(Size{picture.width(), picture.height()}, screen, o.splashFullScreen == 1);
            if (!m_splashBox.isEmpty()) {
                m_splash = scaledPicture(picture, Size{m_splashBox.width(), m_splashBox.height()});
                m_splashStart = nowMs;
                m_splashMs = double(std::clamp(o.splashSeconds, 1, 10)) * 1000;
                m_phase = Phase::Splash;
                m_splashShown = true;
                if (!o.splashFade)
                    drawPicture(m_frame, m_splash, Point{m_splashBox.l, m_splashBox.t});
                return;
            }
        } catch (const EngineError& e) {
            // A splash that cannot be shown is left out; the scenes come at once.
            if (m_events)
                m_events->report(e.text());
        }
    }
    m_phase = Phase::Waiting;
    m_dueMs = nowMs;
}

void Show::setFrame(Picture frame)
{
    const bool sameSize = frame.sameSize(m_frame);
    m_frame = std::move(frame);
    m_wholeFrame = true;
    m_shown.known = false; // what the new frame holds is not known
    m_shown.boxesKnown = false;
    m_shown.spansKnown = false;
    if (sameSize || m_phase == Phase::Idle)
        return;
    // Another size: the background, and the pictures being shown and made ready, are made anew
    // for it; the scene on screen comes again.
    if (m_worker)
        m_worker->drop();
    m_ready.reset();
    const Phase phase = m_phase;
    const double began = m_startMs;
    const bool hadSplash = m_setup.hasSplash;
    if (phase != Phase::Splash)
        m_setup.hasSplash = false;
    m_phase = Phase::Idle;
    // The scene that was being made ready comes again after it.
    if (m_requested >= 0 && m_next > 0)
        --m_next;
    if (m_currentScene >= 0) {
        // The scene on screen is shown again first.
        m_order.insert(m_order.begin() + std::ptrdiff_t(m_next), m_currentScene);
    }
    m_requested = -1;
    m_oldImage = Picture();
    m_newImage = Picture();
    m_pendingImage = Picture();
    m_moving.reset();
    m_leaving.reset();
    m_pendingMoving.reset();
    m_movedAtMs = -1;
    m_heldSince = -1;
    m_lastFrameMs = -1;
    start(began);
    m_setup.hasSplash = hadSplash;
}

// Chooses the scene after the current one and makes its new image ready: on the worker, or
// (without one) the moment it is wanted.
void Show::requestNext()
{
    if (m_requested >= 0 || m_over)
        return;
    const int count = int(m_setup.scenes.size());
    if (m_next >= m_order.size()) {
        m_order = showOrder(count, m_setup.options.random, m_random, m_lastChosen);
        m_next = 0;
    }
    const int n = m_order[m_next++];
    m_lastChosen = n;
    m_requested = n;
    // The first scene comes over the background, which its transition takes as the old image:
    // it needs no memory for one.
    const bool spare = m_currentScene >= 0;
    if (m_worker)
        m_worker->request([this, n, spare] { return prepare(n, spare); });
}

Show::Prepared Show::prepare(int n, bool spare) const
{
    Prepared p;
    p.scene = n;
    const Size screen{m_background.width(), m_background.height()};
    const EngineScene& scene = m_setup.scenes[std::size_t(n)];
    try {
        Picture picture = m_pictures.scenePicture(n, screen);
        if (picture.isNull())
            throw EngineError("The picture of scene " + std::to_string(n + 1) +
                              " cannot be shown.");
        const bool stretch = scene.size == 2 || scene.size == 3;
        const bool fine = scene.size == 3;
        const Box target =
            pictureTargetRect(Size{picture.width(), picture.height()}, screen, true, stretch, fine);
        if (target.width() != picture.width() || target.height() != picture.height())
            picture = scaledPicture(picture, Size{target.width(), target.height()});
        const bool captioned = scene.showCaption && !scene.caption.empty();
        const Motion motion = resolvedMotion(motionFromNumber(scene.motion), unsigned(n));
        if (motion == Motion::None) {
            p.image = m_background.copy();
            drawPicture(p.image, picture, Point{target.l, target.t});
            if (captioned)
                drawCaption(p.image, captionOf(scene, screen), m_glyphs);
        } else {
            auto moving = std::make_unique<Moving>();
            moving->picture = opaqueOver(picture, m_background, target);
            moving->target = target;
            moving->motion = motion;
            moving->amount = boundedMotionAmount(scene.motionAmount);
            if (captioned)
                makeCaptionLayers(*moving, captionOf(scene, screen), screen);
            p.image = m_background.copy();
            moving->draw(p.image, m_background, 0);
            p.moving = std::move(moving);
        }
    } catch (const EngineError& e) {
        p.image = Picture();
        p.error = e.text();
    } catch (const std::exception& e) {
        p.image = Picture();
        p.error = e.what();
    }
    // Made last, when the pictures above are gone: it adds nothing to the most memory the
    // worker needs.
    if (spare && p.error.empty())
        p.spare = Picture(screen.width, screen.height, rgb(0, 0, 0));
    return p;
}

// The caption drawn over black and over white, cut to the box where it draws anything.
void Show::makeCaptionLayers(Moving& moving, const Caption& caption, Size screen) const
{
    const Pixel black = rgb(0, 0, 0);
    const Pixel white = rgb(255, 255, 255);
    Picture dark(screen.width, screen.height, black);
    Picture light(screen.width, screen.height, white);
    drawCaption(dark, caption, m_glyphs);
    drawCaption(light, caption, m_glyphs);
    Box box{screen.width, screen.height, 0, 0};
    for (int y = 0; y < screen.height; ++y) {
        const Pixel* d = dark.row(y);
        const Pixel* l = light.row(y);
        for (int x = 0; x < screen.width; ++x) {
            if (((d[x] ^ black) | (l[x] ^ white)) & 0xffffffu) {
                box.l = std::min(box.l, x);
                box.r = std::max(box.r, x + 1);
                box.t = std::min(box.t, y);
                box.b = y + 1;
            }
        }
    }
    if (box.isEmpty())
        return;
    moving.captionBox = box;
    moving.captionDark = Picture(box.width(), box.height());
    moving.captionLight = Picture(box.width(), box.height());
    for (int y = box.t; y < box.b; ++y) {
        std::copy_n(dark.row(y) + box.l, box.width(), moving.captionDark.row(y - box.t));
        std::copy_n(light.row(y) + box.l, box.width(), moving.captionLight.row(y - box.t));
    }
}

// Takes the scene made ready, when it is; a scene whose picture cannot be shown is skipped, and
// when none can, the show ends.
bool Show::takePrepared(double nowMs)
{
    for (;;) {
        if (m_requested < 0)
            requestNext();
        Prepared p;
        if (m_worker) {
            if (!m_worker->take(p))
                return false;
        } else {
            p = prepare(m_requested, false);
        }
        m_requested = -1;
        if (p.error.empty() && !p.image.isNull()) {
            m_failuresInRow = 0;
            m_ready = std::make_unique<Prepared>(std::move(p));
            return true;
        }
        if (m_events)
            m_events->report(p.error);
        if (++m_failuresInRow >= int(m_setup.scenes.size())) {
            if (m_events)
                m_events->report(kNoPictureCanBeShown);
            end(nowMs, 1);
            return false;
        }
        requestNext();
        if (m_worker)
            return false;
    }
}

void Show::beginTransition(double nowMs)
{
    Prepared ready = std::move(*m_ready);
    m_ready.reset();
    m_spare = std::move(ready.spare);
    if (m_heldSince >= 0 && !m_stats.scenes.empty())
        m_stats.scenes.back().heldMs = nowMs - m_heldSince;
    m_heldSince = -1;
    const bool shownBefore = m_currentScene >= 0;
    m_currentScene = ready.scene;
    const EngineScene& scene = m_setup.scenes[std::size_t(ready.scene)];
    m_stats.scenes.push_back(ShowStats::Scene{ready.scene, sceneSeconds(scene.duration), 0, 0});
    std::vector<int> set;
    // Style 0, the cut, is never drawn at random.
    for (int style = 1; style < kShowStyleCount; ++style) {
        if (m_setup.options.transitions[std::size_t(style)])
            set.push_back(style);
    }
    m_style = transitionStyleFor(scene.transitionMode, set, m_random);
    // From the moment the scene was due, the screen waited for this transition; before the
    // first scene with no splash there was nothing to wait after (the first scene's time says
    // how long that took). A moving picture kept the frames going while it waited.
    if (!m_moving)
        m_lastFrameMs = shownBefore || m_splashShown ? m_dueMs : -1;
    // The scene going out moves on until the transition has taken it away.
    m_leaving = std::move(m_moving);
    if (m_leaving)
        m_leaving->runUntil(nowMs, nowMs + transitionMs(m_style));
    if (m_events)
        m_events->sceneAppears(ready.scene);
    // Before the first scene the frame shows the background (the splash has gone): that is
    // the old image, with nothing to copy.
    if (!shownBefore)
        m_oldImage = m_background;
    if (m_setup.options.clearOldImage && shownBefore) {
        // The old picture goes first, to the bare background; then the scene comes.
        m_pendingImage = std::move(ready.image);
        m_pendingMoving = std::move(ready.moving);
        startFrames(m_background, nullptr, nowMs);
    } else {
        startFrames(ready.image, std::move(ready.moving), nowMs);
    }
}

// How long a transition of `style` takes: none for the cut.
double Show::transitionMs(int style) const
{
    return style == 0 ? 0 : double(transitionLengthMs(m_setup.options.speed));
}

void Show::startFrames(const Picture& target, std::unique_ptr<Moving> moving, double nowMs)
{
    const bool fromBackground = m_oldImage.bits() == m_background.bits() && !m_oldImage.isNull();
    if (!fromBackground) {
        if (!m_oldImage.sameSize(m_frame))
            m_oldImage = m_spare.sameSize(m_frame) ? std::move(m_spare)
                                                   : Picture(m_frame.width(), m_frame.height());
        copyBox(m_oldImage, m_frame, Box::fromSize(0, 0, m_frame.width(), m_frame.height()));
    }
    m_spare = Picture();
    m_newImage = target;
    m_moving = std::move(moving);
    if (m_moving) {
        // Its time: from here, through its transition in, its time on screen and the
        // transition out to the scene after it (whose style is drawn only then: the time it
        // takes is set when it begins).
        const double inMs = transitionMs(m_style);
        const double heldMs =
            double(sceneSeconds(m_setup.scenes[std::size_t(m_currentScene)].duration)) * 1000;
        m_moving->fromMs = nowMs;
        m_moving->fromProgress = 0;
        m_moving->endMs = nowMs + inMs + heldMs + double(transitionLengthMs(m_setup.options.speed));
    }
    m_transitionStart = nowMs;
    m_transitionMs = double(transitionLengthMs(m_setup.options.speed));
    m_lastProgress = 0; // the frame shows the old image: progress 0
    m_lastChanged = Box{};
    // The frame holds the old image, the new image nowhere yet; when the old image is the
    // background, the first frame is drawn whole, over whatever the frame holds.
    m_shown.known = !fromBackground;
    m_shown.area.reset(m_frame.width(), m_frame.height());
    m_shown.boxesKnown = !fromBackground;
    m_shown.boxCount = 0;
    m_shown.spansKnown = false;
    m_phase = Phase::Transition;
}

Box Show::drawTransitionFrame(double nowMs)
{
    const int progress =
        transitionProgress(std::int64_t(nowMs - m_transitionStart), std::int64_t(m_transitionMs));
    bool cut = false;
    Box changed;
    if (progress != m_lastProgress || m_style == 0 || m_leaving || m_moving) {
        // A picture that moves is drawn at this moment into its image first; the frame then
        // changes wherever it shows.
        Box moved;
        const Size size{m_frame.width(), m_frame.height()};
        if (m_leaving) {
            m_leaving->draw(m_oldImage, m_background, m_leaving->progressAt(nowMs));
            moved = m_leaving->box(size);
        }
        if (m_moving) {
            m_moving->draw(m_newImage, m_background, m_moving->progressAt(nowMs));
            moved = moved.united(m_moving->box(size));
            m_movedAtMs = nowMs;
        }
        FrameInput input;
        input.oldImage = &m_oldImage;
        input.newImage = &m_newImage;
        input.style = m_style;
        input.progress = m_style == 0 ? 100 : progress;
        input.step = stepForSpeed(m_setup.options.speed);
        input.random = &m_random;
        input.cutToNewImage = &cut;
        // Moving pictures change both images on every frame: nothing of the frame before
        // stays.
        const bool still = !m_leaving && !m_moving;
        bool fromShown = false;
        if (still) {
            input.shown = &m_shown;
            input.revealed = &m_built;
            input.drewFromShown = &fromShown;
        }
        const Box drawn = renderTransitionFrame(m_frame, input);
        if (fromShown) {
            changed = drawn;
            m_lastChanged = Box::fromSize(0, 0, m_frame.width(), m_frame.height());
        } else {
            // What the frame before changed may have been put back by this one.
            changed = drawn.united(m_lastChanged).united(moved);
            m_lastChanged = drawn;
        }
        if (changed.isEmpty()) {
            ++m_stats.unchangedFrames;
            if (!m_stats.scenes.empty())
                ++m_stats.scenes.back().unchangedFrames;
        }
        if (still && (m_built.known || m_built.boxesKnown || m_built.spansKnown)) {
            std::swap(m_shown, m_built);
        } else {
            m_shown.known = false;
            m_shown.boxesKnown = false;
            m_shown.spansKnown = false;
        }
        m_lastProgress = input.progress;
        if (m_stats.firstSceneMs < 0)
            m_stats.firstSceneMs = nowMs - m_startMs;
        countFrame(nowMs);
    }
    if (m_lastProgress >= 100 || cut) {
        m_stats.scenes.back().transitionMs += nowMs - m_transitionStart;
        m_leaving.reset();
        if (!m_pendingImage.isNull()) {
            Picture next = std::move(m_pendingImage);
            m_pendingImage = Picture();
            startFrames(next, std::move(m_pendingMoving), nowMs);
            return changed;
        }
        m_oldImage = Picture();
        m_newImage = Picture();
        m_phase = Phase::Holding;
        m_heldSince = nowMs;
        m_holdEnd =
            nowMs +
            double(sceneSeconds(m_setup.scenes[std::size_t(m_currentScene)].duration)) * 1000;
        if (!m_moving)
            m_lastFrameMs = -1;
        // The scene after this one is made ready while this one holds still (or moves in
        // place: that draws no picture anew).
        requestNext();
    }
    return changed;
}

// The scene on screen, its picture moving, drawn at this moment into the frame.
Box Show::drawMovingFrame(double nowMs)
{
    if (!m_moving || nowMs == m_movedAtMs)
        return Box{};
    m_moving->draw(m_frame, m_background, m_moving->progressAt(nowMs));
    m_movedAtMs = nowMs;
    countFrame(nowMs);
    return m_moving->box(Size{m_frame.width(), m_frame.height()});
}

Box Show::drawSplashFrame(double nowMs)
{
    if (!m_setup.options.splashFade)
        return Box{};
    const double opacity =
        splashOpacity(std::int64_t(nowMs - m_splashStart), std::int64_t(m_splashMs), true);
    fadePicture(m_frame, m_background, m_splash, Point{m_splashBox.l, m_splashBox.t}, opacity);
    countFrame(nowMs);
    return m_splashBox;
}

void Show::endSplash(double nowMs)
{
    copyBox(m_frame, m_background, m_splashBox);
    m_splash = Picture();
    m_phase = Phase::Waiting;
    m_dueMs = nowMs;
    if (m_events)
        m_events->splashEnded();
}

Box Show::advance(double nowMs)
{
    Box changed;
    if (m_over)
        return changed;
    if (m_phase == Phase::Splash) {
        if (nowMs >= m_splashStart + m_splashMs) {
            endSplash(nowMs);
            changed = m_splashBox;
        } else {
            changed = drawSplashFrame(nowMs);
        }
    }
    if (m_phase == Phase::Holding && nowMs >= m_holdEnd) {
        m_phase = Phase::Waiting;
        m_dueMs = m_holdEnd;
    }
    if (m_phase == Phase::Waiting && takePrepared(nowMs))
        beginTransition(nowMs);
    if (m_phase == Phase::Transition)
        changed = changed.united(drawTransitionFrame(nowMs));
    if (m_phase == Phase::Holding || m_phase == Phase::Waiting)
        changed = changed.united(drawMovingFrame(nowMs));
    if (m_wholeFrame) {
        m_wholeFrame = false;
        return Box::fromSize(0, 0, m_frame.width(), m_frame.height());
    }
    return changed;
}

void Show::countFrame(double nowMs)
{
    ++m_stats.frames;
    if (m_lastFrameMs >= 0)
        m_stats.frameIntervalsMs.push_back(nowMs - m_lastFrameMs);
    m_lastFrameMs = nowMs;
}

bool Show::animating() const
{
    switch (m_phase) {
    case Phase::Transition:
    case Phase::Waiting:
        return true;
    case Phase::Holding:
        return m_moving != nullptr;
    case Phase::Splash:
        return m_setup.options.splashFade;
    default:
        return false;
    }
}

bool Show::redrawsEveryPixelAt(double nowMs) const
{
    if (m_over || m_phase != Phase::Transition || m_leaving || m_moving || m_lastProgress >= 100)
        return false;
    if (transitionStyle(m_style).family != StyleFamily::Pixel)
        return false;
    // A frame is drawn only when the progress moves on.
    return transitionProgress(std::int64_t(nowMs - m_transitionStart),
                              std::int64_t(m_transitionMs)) != m_lastProgress;
}

double Show::wakeAtMs() const
{
    switch (m_phase) {
    case Phase::Splash:
        return m_splashStart + m_splashMs;
    case Phase::Holding:
        return m_holdEnd;
    case Phase::Over:
        return std::numeric_limits<double>::infinity();
    default:
        return m_transitionStart; // animating: at once
    }
}

void Show::finish(double nowMs)
{
    if (m_over)
        return;
    if (!m_stats.scenes.empty()) {
        ShowStats::Scene& last = m_stats.scenes.back();
        if (m_heldSince >= 0)
            last.heldMs = nowMs - m_heldSince;
        else if (m_phase == Phase::Transition)
            last.transitionMs += nowMs - m_transitionStart;
        last.ended = true;
    }
    end(nowMs, 0);
}

void Show::end(double, int exitCode)
{
    m_over = true;
    m_exitCode = exitCode;
    m_phase = Phase::Over;
}

} // namespace gf
