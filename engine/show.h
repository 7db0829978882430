#pragma once

#include "engine/geometry.h"
#include "engine/movingscene.h"
#include "engine/picture.h"
#include "engine/readyscene.h"
#include "engine/sceneorder.h"
#include "engine/sceneschema.h"
#include "engine/sceneworker.h"
#include "engine/showoptions.h"
#include "engine/showstats.h"
#include "engine/showstatsrecorder.h"
#include "engine/splashphase.h"
#include "engine/transitioninprogress.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gf
{

class GlyphSource;
class ProfileIni;
class RandomSource;
class SceneChoices;

// Where a show's pictures come from. The player decodes them with what its system does best
// (the engine's decoders, or the system's own). Every call may come from the show's worker
// thread, never from two threads at once.
class ShowPictures
{
public:
    virtual ~ShowPictures() = default;
    // Scene `scene`'s picture, upright. `box` is the screen: a picture drawn smaller than it is
    // may come reduced, as long as it still covers the box. Throws gf::EngineError with a text
    // that names the scene (its number and the picture's file name) and the cause.
    virtual Picture scenePicture(int scene, Size box) = 0;
    // The splash picture (a null picture when the show has none). Throws as above.
    virtual Picture splashPicture(Size box) = 0;
    // The background picture (a null picture when the show has none). Throws as above.
    virtual Picture backgroundPicture(Size box) = 0;
};

// What a show tells its player as it goes. Called on the thread that calls Show::advance().
class ShowEvents
{
public:
    virtual ~ShowEvents() = default;
    // Scene `scene`'s transition starts: the moment for the scene's own sound.
    virtual void sceneAppears(int scene) { (void)scene; }
    // The splash has gone; the first scene comes.
    virtual void splashEnded() {}
    // Something the user may want to know, one line: a picture that cannot be shown (the show
    // skips it), a splash or background left out.
    virtual void report(const std::string& line) { (void)line; }
};

// Everything a show plays, read once from the project.
struct ShowSetup {
    ShowOptions options;
    std::vector<EngineScene> scenes; // in the project's order, numbered from 0
    bool hasSplash = false;          // the project has a splash picture
    bool hasBackground = false;      // the project has a background picture
    // Decode on a worker thread, during the still part of a scene, so the frames go on. Off,
    // each picture decodes inside advance() when it is due: slower, but the same frames at the
    // same times on every run (a video, a test).
    bool decodeOnWorker = true;
    // Called on the worker thread each time it has made a scene ready, so that a player that
    // sleeps between frames can wake for it at once. May be empty.
    std::function<void()> sceneReady;
    // Called once on the worker thread when it has made the first scene ready. From then on it
    // works ahead of the show, while a scene holds still, and a player may give it a lower
    // priority than the screen's thread: on a machine busy with other programs, decoding the
    // next picture then waits for the frames rather than the frames for it. May be empty.
    std::function<void()> workerAhead;
    // Where the show's scenes and transitions are chosen when it shares them with the shows of
    // other monitors (it must outlive the show); null, the show chooses for itself.
    SceneChoices* choices = nullptr;
    // Without the worker: each scene is made ready when the player calls makeAskedScene()
    // (between frames, best while a scene holds still), not inside advance(); a scene that is due
    // before then waits. A system without threads (a web page) keeps its transitions smooth so.
    bool makeWhenAsked = false;
};

// What a show plays, from the project's settings as the profile reader parsed them. Whether
// there is a splash or a background picture is the player's to say (it knows its pieces).
ShowSetup readShowSetup(const ProfileIni& ini);

// What the show reports, and its player says, when none of its pictures can be shown.
extern const char kNoPictureCanBeShown[];

// A screen saver's show without a system: the splash (fading in and out over the background),
// then the scenes one after another, in order or shuffled each round, each with its size,
// caption, motion and transition into it, over the background colour or picture. Paced only by the
// times the player passes in: every frame shows what that moment gives, so a slow frame never
// stretches a transition.
//
// The player makes the frame (its size is the screen's) and calls advance() at its display's
// rate while animating() says frames change, and otherwise at the latest by wakeAtMs(); after
// each advance() it puts the changed box of the frame on the screen.
//
// Show itself is the phase machine (the splash, a scene due and waiting for its picture, its
// transition, the scene holding) over the parts that do the work: SplashPhase (the splash),
// SceneOrder (which scene comes next, unless the show shares SceneChoices with the shows of
// other monitors), SceneWorker and makeSceneReady (a scene's new image, made ready off the
// screen's thread), MovingScene and CaptionLayers (a picture that pans or zooms, and its caption
// drawn again over it), TransitionInProgress (the frames from one scene to the next) and
// ShowStatsRecorder (what --stats reports).
class Show
{
public:
    // `frame` is where the frames are drawn: a picture of the player's (a shared-memory image,
    // a DIB section) or of its own. The pictures, glyphs, random source and events (which may
    // be null) must outlive the show.
    Show(ShowSetup setup, Picture frame, ShowPictures& pictures, GlyphSource& glyphs,
         RandomSource& random, ShowEvents* events);
    ~Show();
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // Begins at `nowMs`: the splash, or the first scene as soon as its picture is decoded. The
    // first scene's picture decodes while the splash is on screen.
    void start(double nowMs);
    // Takes the show to `nowMs` (milliseconds on the player's clock, which never goes back)
    // and draws the frame for that moment. Returns the box of the frame that changed since the
    // call before (empty when nothing did); the first call after start() or setFrame() returns
    // the whole frame.
    Box advance(double nowMs);
    // Draws into another frame from now on (the screen changed size); the next advance() draws
    // it whole.
    void setFrame(Picture frame);
    const Picture& frame() const { return m_frame; }

    // Frames change with every advance(): a transition or the splash's fade runs, a scene's
    // picture pans or zooms, or a scene is due and only waits for its picture.
    bool animating() const;
    // Whether the advance() at `nowMs` writes every pixel of the frame, whatever the frame held:
    // a transition of the fade or a pivot moves on. The caller may then hand it, through
    // setFrame(), a frame that shows something older, while the screen still takes the last.
    bool redrawsEveryPixelAt(double nowMs) const;
    // A scene is due and waits for its picture to be made ready.
    bool waitingForPicture() const { return m_phase == Phase::Waiting; }

    // Held, a scene that is due and made ready waits for its transition until the show is let
    // go again: shows on several monitors begin their scenes together.
    void holdScenes(bool held) { m_held = held; }
    // Takes the show's next scene at `nowMs` when it is due and made ready, without beginning
    // it; true when the show is ready to begin it (or is over).
    bool readyToBegin(double nowMs);
    // A transition runs.
    bool inTransition() const { return m_phase == Phase::Transition; }
    // With makeWhenAsked: the next scene, chosen and waiting for makeAskedScene(); -1 when none
    // waits.
    int sceneAsked() const { return m_worker.waitingToBeMade() ? m_worker.requestedScene() : -1; }
    // With makeWhenAsked: makes the scene asked for ready (its picture decoded and laid out);
    // false when none was asked for.
    bool makeAskedScene() { return m_worker.makeNow(); }
    // The latest moment the next advance() is due when nothing animates: the end of the scene's
    // time on screen or of the splash. Infinity when the show is over.
    double wakeAtMs() const;

    // The viewer asks for another scene at `nowMs`: the next one, or (`back`) the one shown
    // before the scene on screen, comes at once with its transition; the show goes on from it.
    // Taken only while a scene holds (or waits for the next); false otherwise.
    bool skip(double nowMs, bool back);

    // Ends the show at `nowMs`; the scene on screen is counted until then. Nothing when it is
    // over already.
    void finish(double nowMs);
    // The show is over: finished, or no picture of it could be shown.
    bool over() const { return m_over; }
    // 0 when it was finished, 1 when no picture could be shown.
    int exitCode() const { return m_exitCode; }

    // The scene on screen (or coming in), -1 before the first; the splash is on screen.
    int currentScene() const { return m_currentScene; }
    bool showingSplash() const { return m_phase == Phase::Splash; }
    // The frames drawn, their intervals and each scene's times, for --stats.
    const ShowStats& stats() const { return m_stats.stats(); }

private:
    // The phases a show goes through: not started, the splash, a scene due and waiting for its
    // picture, a transition, a scene holding (still or moving in place), and the end.
    enum class Phase { Idle, Splash, Waiting, Transition, Holding, Over };

    void startSplash(double nowMs);
    void requestNext();
    bool takeReady(double nowMs);
    void beginTransition(double nowMs);
    void startFrames(const Picture& target, std::unique_ptr<MovingScene> moving, Picture spare,
                     double nowMs);
    Box drawTransitionFrame(double nowMs);
    Box drawMovingFrame(double nowMs);
    double transitionMs(int style) const;
    double sceneMs(int scene) const;
    void endSplash(double nowMs);
    void end(double nowMs, int exitCode);

    ShowSetup m_setup;
    Picture m_frame;
    ShowPictures& m_pictures;
    GlyphSource& m_glyphs;
    RandomSource& m_random;
    ShowEvents* m_events;

    Phase m_phase = Phase::Idle;
    bool m_over = false;
    int m_exitCode = 0;
    bool m_wholeFrame = true; // the next advance() returns the whole frame
    double m_startMs = 0;
    Picture m_background; // the colour and background picture, screen-sized

    SplashPhase m_splash;
    bool m_splashShown = false;

    SceneOrder m_order;
    bool m_held = false;
    int m_failuresInRow = 0;
    int m_currentScene = -1;
    // The scenes as they came on screen, the latest last (for skip() back); a few hundred kept.
    std::vector<int> m_shown;
    double m_dueMs = 0; // when the scene on its way was due on screen
    double m_holdEnd = 0;

    // The scene made ready, waiting for its transition.
    std::unique_ptr<ReadyScene> m_ready;
    TransitionInProgress m_transition;
    // The scene on screen or coming in while its picture moves (null for a picture that holds
    // still), and when it was last drawn into the frame.
    std::unique_ptr<MovingScene> m_moving;
    double m_movedAtMs = -1;
    // The scene that comes after the clearing transition (its image null when none does).
    ReadyScene m_afterClearing;

    ShowStatsRecorder m_stats;
    // Last: it may be making a scene ready from the members above, and goes first.
    SceneWorker m_worker;
};

} // namespace gf
