#include "engine/show.h"
#include "engine/showbackground.h"

#include "engine/compose.h"
#include "engine/error.h"
#include "engine/profileini.h"
#include "engine/randomsource.h"
#include "engine/scenecaption.h"
#include "engine/scenechoices.h"
#include "engine/schedule.h"

#include <limits>

namespace gf
{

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

Show::Show(ShowSetup setup, Picture frame, ShowPictures& pictures, GlyphSource& glyphs,
           RandomSource& random, ShowEvents* events)
    : m_setup(std::move(setup)), m_frame(std::move(frame)), m_pictures(pictures), m_glyphs(glyphs),
      m_random(random), m_events(events),
      m_worker(
          [this](int scene, bool spare) {
              return makeSceneReady(
                  SceneSources{m_setup.scenes, m_pictures, m_glyphs, m_background}, scene, spare);
          },
          m_setup.decodeOnWorker, m_setup.sceneReady, m_setup.workerAhead, m_setup.makeWhenAsked)
{
}

Show::~Show() = default;

void Show::start(double nowMs)
{
    if (m_phase != Phase::Idle)
        return;
    m_startMs = nowMs;
    m_stats.showStarts(nowMs);
    const Size screen{m_frame.width(), m_frame.height()};
    const ShowOptions& o = m_setup.options;

    // The background: the colour, and over it the picture tiled or stretched.
    Picture backgroundPicture;
    if (o.backgroundMode == 2 && m_setup.hasBackground) {
        try {
            backgroundPicture = m_pictures.backgroundPicture(screen);
        } catch (const EngineError& e) {
            if (m_events)
                m_events->report(e.text());
        }
    }
    m_background = showBackground(o, backgroundPicture, screen);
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
    if (m_setup.hasSplash)
        startSplash(nowMs);
    if (m_phase == Phase::Splash)
        return;
    m_phase = Phase::Waiting;
    m_dueMs = nowMs;
}

void Show::startSplash(double nowMs)
{
    try {
        const Picture picture = m_pictures.splashPicture(Size{m_frame.width(), m_frame.height()});
        if (!m_splash.begin(picture, Size{m_frame.width(), m_frame.height()}, m_setup.options,
                            nowMs))
            return;
        m_phase = Phase::Splash;
        m_splashShown = true;
        if (!m_splash.fades())
            m_splash.drawWhole(m_frame);
    } catch (const EngineError& e) {
        // A splash that cannot be shown is left out; the scenes come at once.
        if (m_events)
            m_events->report(e.text());
    }
}

void Show::setFrame(Picture frame)
{
    const bool sameSize = frame.sameSize(m_frame);
    m_frame = std::move(frame);
    m_wholeFrame = true;
    m_transition.forgetTheFrame(); // what the new frame holds is not known
    if (sameSize || m_phase == Phase::Idle)
        return;
    // Another size: the background, and the pictures being shown and made ready, are made anew
    // for it; the scene on screen comes again.
    const bool wasRequested = m_worker.requested();
    m_worker.drop();
    m_ready.reset();
    const Phase phase = m_phase;
    const bool hadSplash = m_setup.hasSplash;
    if (phase != Phase::Splash)
        m_setup.hasSplash = false;
    m_phase = Phase::Idle;
    // The scene that was being made ready comes again after it.
    if (wasRequested && !m_setup.choices)
        m_order.stepBack();
    // The scene on screen is shown again first.
    if (m_currentScene >= 0 && !m_setup.choices)
        m_order.putNext(m_currentScene);
    m_transition.clear();
    m_afterClearing = ReadyScene();
    m_moving.reset();
    m_movedAtMs = -1;
    m_stats.forgetRunningTimes();
    start(m_startMs);
    m_setup.hasSplash = hadSplash;
}

// Chooses the scene after the current one and asks for it to be made ready: on the worker, or
// (without one) the moment it is wanted.
void Show::requestNext()
{
    if (m_worker.requested() || m_over)
        return;
    const int count = int(m_setup.scenes.size());
    const int n = m_setup.choices ? m_setup.choices->nextScene(count, m_currentScene)
                                  : m_order.next(count, m_setup.options.random, m_random);
    if (n < 0)
        return; // none may come yet: asked again while the scene is due
    // The first scene comes over the background, which its transition takes as the old image:
    // it needs no memory for one.
    m_worker.request(n, m_currentScene >= 0);
}

// Takes the scene made ready, when it is; a scene whose picture cannot be shown is skipped, and
// when none can, the show ends.
bool Show::takeReady(double nowMs)
{
    for (;;) {
        if (!m_worker.requested())
            requestNext();
        if (!m_worker.requested())
            return false;
        ReadyScene p;
        if (!m_worker.take(p))
            return false;
        if (p.shows()) {
            m_failuresInRow = 0;
            m_ready = std::make_unique<ReadyScene>(std::move(p));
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
        if (m_worker.onThread())
            return false;
    }
}

void Show::beginTransition(double nowMs)
{
    ReadyScene ready = std::move(*m_ready);
    m_ready.reset();
    const bool shownBefore = m_currentScene >= 0;
    m_currentScene = ready.scene;
    if (m_shown.size() >= 512)
        m_shown.erase(m_shown.begin(), m_shown.begin() + 256);
    m_shown.push_back(ready.scene);
    const EngineScene& scene = m_setup.scenes[std::size_t(ready.scene)];
    m_stats.sceneComes(ready.scene, sceneSeconds(scene.duration), nowMs);
    std::vector<int> set;
    // Style 0, the cut, is never drawn at random.
    for (int style = 1; style < kShowStyleCount; ++style) {
        if (m_setup.options.transitions[std::size_t(style)])
            set.push_back(style);
    }
    m_transition.setStyle(m_setup.choices
                              ? m_setup.choices->transitionStyle(scene.transitionMode, set)
                              : transitionStyleFor(scene.transitionMode, set, m_random));
    // From the moment the scene was due, the screen waited for this transition; before the
    // first scene with no splash there was nothing to wait after (the first scene's time says
    // how long that took). A moving picture kept the frames going while it waited.
    if (!m_moving)
        m_stats.framesResumeFrom(shownBefore || m_splashShown ? m_dueMs : -1);
    // The scene going out moves on until the transition has taken it away.
    m_transition.takeLeaving(std::move(m_moving), nowMs,
                             nowMs + transitionMs(m_transition.style()));
    if (m_events)
        m_events->sceneAppears(ready.scene);
    // Before the first scene the frame shows the background (the splash has gone): that is
    // the old image, with nothing to copy.
    if (!shownBefore)
        m_transition.startFromBackground(m_background);
    if (m_setup.options.clearOldImage && shownBefore) {
        // The old picture goes first, to the bare background; then the scene comes.
        m_afterClearing.image = std::move(ready.image);
        m_afterClearing.moving = std::move(ready.moving);
        startFrames(m_background, nullptr, std::move(ready.spare), nowMs);
    } else {
        startFrames(ready.image, std::move(ready.moving), std::move(ready.spare), nowMs);
    }
}

// How long a transition of `style` takes: none for the cut.
double Show::transitionMs(int style) const
{
    return style == 0 ? 0 : double(transitionLengthMs(m_setup.options.speed));
}

// How long scene `scene` stays on screen after its transition.
double Show::sceneMs(int scene) const
{
    return double(sceneSeconds(m_setup.scenes[std::size_t(scene)].duration)) * 1000;
}

void Show::startFrames(const Picture& target, std::unique_ptr<MovingScene> moving, Picture spare,
                       double nowMs)
{
    const double lengthMs = double(transitionLengthMs(m_setup.options.speed));
    m_transition.begin(m_frame, m_background, target, std::move(spare), nowMs, lengthMs,
                       stepForSpeed(m_setup.options.speed));
    m_moving = std::move(moving);
    if (m_moving) {
        // Its time: from here, through its transition in, its time on screen and the
        // transition out to the scene after it (whose style is drawn only then: the time it
        // takes is set when it begins).
        m_moving->fromMs = nowMs;
        m_moving->fromProgress = 0;
        m_moving->endMs =
            nowMs + transitionMs(m_transition.style()) + sceneMs(m_currentScene) + lengthMs;
    }
    m_phase = Phase::Transition;
}

Box Show::drawTransitionFrame(double nowMs)
{
    const TransitionInProgress::Frame frame =
        m_transition.draw(m_frame, m_background, m_moving.get(), m_random, nowMs);
    if (frame.drawn) {
        if (m_moving)
            m_movedAtMs = nowMs;
        if (frame.changed.isEmpty())
            m_stats.unchangedFrame();
        m_stats.sceneFrameDrawn(nowMs);
    }
    if (!frame.done)
        return frame.changed;
    m_stats.transitionTook(nowMs - m_transition.startMs());
    const bool clearedFirst = !m_afterClearing.image.isNull();
    m_transition.finish(clearedFirst);
    if (clearedFirst) {
        ReadyScene next = std::move(m_afterClearing);
        m_afterClearing = ReadyScene();
        startFrames(next.image, std::move(next.moving), Picture(), nowMs);
        return frame.changed;
    }
    m_phase = Phase::Holding;
    m_stats.holdStarts(nowMs);
    m_holdEnd = nowMs + sceneMs(m_currentScene);
    if (!m_moving)
        m_stats.framesStop();
    // The scene after this one is made ready while this one holds still (or moves in place:
    // that draws no picture anew).
    requestNext();
    return frame.changed;
}

// The scene on screen, its picture moving, drawn at this moment into the frame.
Box Show::drawMovingFrame(double nowMs)
{
    if (!m_moving || nowMs == m_movedAtMs)
        return Box{};
    m_moving->draw(m_frame, m_background, m_moving->progressAt(nowMs));
    m_movedAtMs = nowMs;
    m_stats.frameDrawn(nowMs);
    return m_moving->box(Size{m_frame.width(), m_frame.height()});
}

void Show::endSplash(double nowMs)
{
    m_splash.end(m_frame, m_background);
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
        if (nowMs >= m_splash.endMs()) {
            endSplash(nowMs);
            changed = m_splash.box();
        } else if (m_splash.fades()) {
            m_splash.drawFading(m_frame, m_background, nowMs);
            m_stats.frameDrawn(nowMs);
            changed = m_splash.box();
        }
    }
    if (readyToBegin(nowMs) && !m_held && !m_over)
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

bool Show::readyToBegin(double nowMs)
{
    // A scene the shared choices could not give yet is asked for again while this one holds.
    if (m_phase == Phase::Holding && m_setup.choices && !m_worker.requested())
        requestNext();
    if (m_phase == Phase::Holding && nowMs >= m_holdEnd) {
        m_phase = Phase::Waiting;
        m_dueMs = m_holdEnd;
    }
    if (m_phase == Phase::Waiting && !m_ready)
        takeReady(nowMs);
    return m_over || (m_phase == Phase::Waiting && m_ready);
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
        return m_splash.fades();
    default:
        return false;
    }
}

bool Show::redrawsEveryPixelAt(double nowMs) const
{
    if (m_over || m_phase != Phase::Transition)
        return false;
    return m_transition.redrawsEveryPixelAt(nowMs, m_moving != nullptr);
}

double Show::wakeAtMs() const
{
    switch (m_phase) {
    case Phase::Splash:
        return m_splash.endMs();
    case Phase::Holding:
        return m_holdEnd;
    case Phase::Over:
        return std::numeric_limits<double>::infinity();
    default:
        return m_transition.startMs(); // animating: at once
    }
}

bool Show::skip(double nowMs, bool back)
{
    if (m_over || m_currentScene < 0 || (m_phase != Phase::Holding && m_phase != Phase::Waiting))
        return false;
    if (back) {
        if (m_shown.size() < 2)
            return false;
        // The scene before comes again, and each is counted again as it comes.
        const int previous = m_shown[m_shown.size() - 2];
        m_shown.resize(m_shown.size() - 2);
        // Then the scene on screen again, then the one that was to come next.
        if (m_worker.requested()) {
            m_worker.drop();
            m_order.stepBack();
        }
        m_order.putNext(m_currentScene);
        m_order.putNext(previous);
        requestNext();
    }
    if (m_phase == Phase::Holding) {
        m_phase = Phase::Waiting;
        m_dueMs = nowMs;
    }
    return true;
}

void Show::finish(double nowMs)
{
    if (m_over)
        return;
    m_stats.showEnds(nowMs, m_phase == Phase::Transition, m_transition.startMs());
    end(nowMs, 0);
}

void Show::end(double, int exitCode)
{
    m_over = true;
    m_exitCode = exitCode;
    m_phase = Phase::Over;
}

} // namespace gf
