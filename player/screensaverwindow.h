#pragma once

#include "player/playerproject.h"
#include "player/showsettings.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

namespace gf
{

class BlankScreen;
class ForeignWindow;
class RandomSource;
class ShowSound;
class TPicShow;

// What the show measured, for --stats: every frame interval during transitions and how long
// each scene stood on screen after its transition. The scene on screen when the show ends
// counts until that moment.
struct ShowStats {
    int frames = 0;
    std::vector<double> frameIntervalsMs;
    struct Scene {
        int scene;
        int setSeconds; // its duration in the project
        double heldMs;  // from its transition's end to the start of the next transition
        double transitionMs;
        bool ended = false; // the show ended while it was on screen or coming in
    };
    std::vector<Scene> scenes;
    double firstSceneMs = -1; // from the window's making to the first scene's first frame
};
// The lines --stats prints: frames shown, median and worst frame interval, scene durations.
QString statsReport(const ShowStats& stats);

// The screen saver: an optional splash, then the scenes one after another (in order, or
// shuffled each round), each with its display size, caption, sound and transition into it
// through the slide-show control, over the background colour or picture; it ends on the
// inputs [ExitOption] names, and always on Escape. Full screen on the primary monitor with the
// others black, or inside a window a desktop hands it.
//
// Transitions are paced by the clock: every frame (at the display's rate) shows the progress
// the elapsed time gives, so a slow frame never stretches a transition. The next scene's
// picture is decoded on a worker thread while the current one is on screen.
class ScreenSaverWindow : public QWidget
{
    Q_OBJECT
public:
    ScreenSaverWindow(PlayerProject& project, const ShowSettings& settings, RandomSource& random,
                      QWidget* parent = nullptr);
    ~ScreenSaverWindow() override;

    // The sounds to start with the show and to tell of every scene (not owned; may be null).
    void setSound(ShowSound* sound) { m_sound = sound; }

    // Shows the window full screen (the other monitors black) and starts the show.
    void start();
    // Shows the show inside a desktop's window, which ends it when it goes; the desktop ends
    // it otherwise, so inputs do not. False when the window cannot be used.
    bool startInside(ForeignWindow& window);
    // Ends the show now, without telling `ended`: the desktop stopped it (SIGTERM). The scene
    // on screen is counted until this moment. Nothing happens when the show is over already.
    void finish();

    TPicShow* picShow() const { return m_picShow; }
    // The scene on show (or coming in), -1 before the first.
    int currentScene() const { return m_currentScene; }
    // The splash is on screen.
    bool showingSplash() const { return m_splash != nullptr; }
    const ShowStats& stats() const { return m_stats; }
    // Frames per second the transitions are drawn at.
    int frameRate() const { return m_frameRate; }

signals:
    // The show is over: 0 after an input that ends it, 1 when no picture could be shown.
    void ended(int exitCode);
    // The splash has gone and the first scene comes.
    void splashEnded();

protected:
    // Every key, click and mouse move of the application passes here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Decoded {
        int scene = -1;
        QImage picture;
        QString error;
    };

    void begin();
    void showSplash();
    void endSplash();
    void prepareNext();
    void decodeDone();
    void nextScene();
    void runTransition(const SceneSettings& scene, const QImage& picture, bool clearFirst);
    void execute();
    void frameTick();
    void transitionDone();
    void end(int exitCode);
    void countTheLastScene();
    QSize showSize() const;

    PlayerProject& m_project;
    ShowSettings m_settings;
    RandomSource& m_random;
    TPicShow* m_picShow = nullptr;
    ShowSound* m_sound = nullptr;
    QWidget* m_splash = nullptr;
    std::vector<std::unique_ptr<BlankScreen>> m_blanks; // over the other monitors
    bool m_inside = false;

    std::vector<int> m_order;
    std::size_t m_next = 0;
    int m_failuresInRow = 0;
    int m_currentScene = -1;
    int m_lastChosen = -1;
    bool m_clearing = false; // the running transition clears the old picture first
    QImage m_pendingPicture; // shown once the clearing transition is done
    bool m_ending = false;
    bool m_mouseKnown = false;
    QPoint m_mouseStart;

    // The picture decoded ahead.
    QFutureWatcher<Decoded> m_decoder;
    PlayerProject::PictureSource m_decoding;
    bool m_decodeRunning = false;
    bool m_waitingForPicture = false;
    Decoded m_ready;
    QTimer m_hold; // the scene's time on screen

    // Frame pacing.
    int m_frameRate = 60;
    QTimer m_frameTimer;
    QElapsedTimer m_transitionClock;
    qint64 m_transitionMs = 1000;
    qint64 m_lastFrameMs = -1;

    QElapsedTimer m_life;
    ShowStats m_stats;
    double m_heldSince = -1;
};

} // namespace gf
