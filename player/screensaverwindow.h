#pragma once

#include "player/showsettings.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <vector>

namespace gf
{

class PlayerProject;
class RandomSource;
class TPicShow;

// The screen saver, full screen: the scenes one after another (in order, or shuffled each
// round), each with its display size, caption and transition into it through the slide-show
// control, over the background colour or picture; it ends on the inputs [ExitOption] names,
// and always on Escape.
//
// The show is a chain of steps driven by the control's completion and a timer, so a splash
// before the first scene and sounds and music beside the scenes can join the chain later.
class ScreenSaverWindow : public QWidget
{
    Q_OBJECT
public:
    ScreenSaverWindow(PlayerProject& project, const ShowSettings& settings, RandomSource& random,
                      QWidget* parent = nullptr);
    ~ScreenSaverWindow() override;

    // Shows the window full screen and starts with the first scene.
    void start();
    TPicShow* picShow() const { return m_picShow; }
    // The scene on show (or coming in), -1 before the first.
    int currentScene() const { return m_currentScene; }

signals:
    // The show is over: 0 after an input that ends it, 1 when no picture could be shown.
    void ended(int exitCode);

protected:
    // Every key, click and mouse move of the application passes here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nextScene();
    bool loadNext(int* scene, QImage* picture);
    void runTransition(const SceneSettings& scene, const QImage& picture, bool clearFirst);
    void transitionDone();
    void end(int exitCode);

    PlayerProject& m_project;
    ShowSettings m_settings;
    RandomSource& m_random;
    TPicShow* m_picShow = nullptr;

    std::vector<int> m_order;
    std::size_t m_next = 0;
    int m_failuresInRow = 0;
    int m_currentScene = -1;
    bool m_clearing = false; // the running transition clears the old picture first
    QImage m_pendingPicture; // shown once the clearing transition is done
    bool m_ending = false;
    bool m_mouseKnown = false;
    QPoint m_mouseStart;
};

} // namespace gf
