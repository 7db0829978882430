/*
 * Runs the screen saver show in a full-screen window, or inside a foreign window. A TPicShow
 * control plays each transition in manual mode, stepped by a frame timer using the screen's
 * refresh rate. Each scene's picture is decoded one ahead on a worker thread. The cycle runs begin
 * → optional splash → nextScene → runTransition → execute → frameTick until OnComplete →
 * transitionDone → hold timer → nextScene. m_ready, m_decodeRunning and m_waitingForPicture tie
 * the decoder to that cycle, and m_ending stops every step once the show ends. An application-wide
 * event filter ends the show on input, and timings are collected in m_stats for statsReport.
 */
#include "player/screensaverwindow.h"

#include "picshow/PicShow.h"
#include "picshow/picturelayout.h"
#include "platform/error.h"
#include "player/blankscreen.h"
#include "player/foreignwindow.h"
#include "player/playerproject.h"
#include "player/showcheck.h"
#include "player/showsound.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gf
{

namespace
{
// A mouse that moves this far (in pixels) ends the show; a smaller jitter does not.
constexpr int kMouseMoveTolerance = 8;

// The splash: the picture over the screen's background, fading in and out.
class SplashView : public QWidget
{
public:
    // The settings are held by reference, so they must outlive the view.
    SplashView(QWidget* parent, const QImage& picture, const ShowSettings& settings,
               const QImage& background)
        : QWidget(parent), m_settings(settings), m_background(background)
    {
        setObjectName(QStringLiteral("SplashScreen"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The seconds are converted to milliseconds in 64 bits, replacing the default of 3000.
        m_total = qint64(settings.splash.seconds) * 1000;
        m_picture = picture;
        connect(&m_tick, &QTimer::timeout, this, [this] { update(); });
        m_tick.setTimerType(Qt::PreciseTimer);
    }

    // Only a fading splash needs repaints on a timer. At 60 frames per second the tick is 16 ms,
    // and the max keeps the interval at least 1 ms.
    void begin(int frameRate)
    {
        m_clock.start();
        if (m_settings.splash.fade)
            m_tick.start(std::max(1, 1000 / frameRate));
    }

    double opacity() const
    {
        // Before begin starts the clock, the opacity is computed as at time zero.
        return splashOpacity(m_clock.isValid() ? m_clock.elapsed() : 0, m_total,
                             m_settings.splash.fade);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRect r = splashRect(m_picture.size(), size(), m_settings.splash.fullScreen);
        m_placed = r;
        // The scaled copy is made once per resize, not per paint, and reused as is when the splash
        // rect already has the picture's size.
        m_scaled = r.size() == m_picture.size() ? m_picture
                                                : m_picture.scaled(r.size(), Qt::IgnoreAspectRatio,
                                                                   Qt::SmoothTransformation);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_settings.backgroundColor);
        if (!m_background.isNull()) {
            // Mode 2 stretches the background over the view; any other mode tiles it.
            if (m_settings.backgroundImageMode == 2)
                painter.drawImage(rect(), m_background);
            else
                painter.drawTiledPixmap(rect(), QPixmap::fromImage(m_background));
        }
        painter.setOpacity(opacity());
        painter.drawImage(m_placed.topLeft(), m_scaled);
    }

private:
    const ShowSettings& m_settings;
    QImage m_background;
    QImage m_picture;
    QImage m_scaled;
    QRect m_placed;
    qint64 m_total = 3000;
    QElapsedTimer m_clock;
    QTimer m_tick;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

QString statsReport(const ShowStats& stats)
{
    QString text;
    text += QStringLiteral("Frames shown: %1\n").arg(stats.frames);
    const double worst =
        stats.frameIntervalsMs.empty()
            ? 0
            : *std::max_element(stats.frameIntervalsMs.begin(), stats.frameIntervalsMs.end());
    text += QStringLiteral("Median frame interval: %1 ms\n")
                .arg(median(stats.frameIntervalsMs), 0, 'f', 2);
    text += QStringLiteral("Worst frame interval: %1 ms\n").arg(worst, 0, 'f', 2);
    // The first-scene time is left out while it is negative; execute sets it when the first
    // transition starts.
    if (stats.firstSceneMs >= 0)
        text += QStringLiteral("First scene on screen after: %1 ms\n")
                    .arg(stats.firstSceneMs, 0, 'f', 1);
    for (const ShowStats::Scene& s : stats.scenes) {
        // Times are kept in milliseconds and printed as seconds: a heldMs of 12000 prints
        // "12.000".
        text += QStringLiteral("Scene %1: on screen %2 s after its transition of %3 s (set: "
                               "%4 s)%5\n")
                    .arg(s.scene)
                    .arg(s.heldMs / 1000, 0, 'f', 3)
                    .arg(s.transitionMs / 1000, 0, 'f', 3)
                    .arg(s.setSeconds)
                    .arg(s.ended ? QStringLiteral(" (ended)") : QString());
    }
    return text;
}

ScreenSaverWindow::ScreenSaverWindow(PlayerProject& project, const ShowSettings& settings,
                                     RandomSource& random, QWidget* parent)
    : QWidget(parent), m_project(project), m_settings(settings), m_random(random)
{
    // The life clock starts first; every stats time is measured from here.
    m_life.start();
    setObjectName(QStringLiteral("ScreenSaverWindow"));
    setWindowTitle(QStringLiteral("Screen Saver"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picShow = new TPicShow(this);
    m_picShow->setObjectName(QStringLiteral("PicShow"));
    layout->addWidget(m_picShow);

    // The show drives every frame itself, by the clock.
    m_picShow->setManual(true);
    m_picShow->setStep(stepForSpeed(m_settings.speed));
    m_picShow->setColor(m_settings.backgroundColor);
    m_picShow->setCenter(true);
    // The background picture is used only in mode 2 and when the project has one. A load failure
    // is printed and leaves the plain colour.
    if (m_settings.backgroundMode == 2 && m_project.has(PieceRole::Background, 0)) {
        try {
            m_picShow->setBgPicture(m_project.loadPicture(PieceRole::Background, 0));
            m_picShow->setBgMode(m_settings.backgroundImageMode == 2 ? bmStretched : bmTiled);
        } catch (const Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        }
    }
    connect(m_picShow, &TCustomPicShow::OnComplete, this, [this] { transitionDone(); });

    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { frameTick(); });
    m_hold.setSingleShot(true);
    m_hold.setTimerType(Qt::PreciseTimer);
    connect(&m_hold, &QTimer::timeout, this, [this] { nextScene(); });
    connect(&m_decoder, &QFutureWatcher<Decoded>::finished, this, [this] { decodeDone(); });

    // The cursor is hidden on both widgets. Mouse tracking delivers moves without a pressed
    // button, which the mouse-move exit needs.
    setCursor(Qt::BlankCursor);
    m_picShow->setCursor(Qt::BlankCursor);
    setMouseTracking(true);
    m_picShow->setMouseTracking(true);
    // Filtering the whole application also catches input on the blank screens and on the splash.
    qApp->installEventFilter(this);
}

ScreenSaverWindow::~ScreenSaverWindow()
{
    qApp->removeEventFilter(this);
    m_frameTimer.stop();
    // The worker is still reading the decode source, so it is waited for before that source's copy
    // is removed.
    if (m_decodeRunning) {
        m_decoder.waitForFinished();
        PlayerProject::removeCopy(m_decoding);
    }
}

void ScreenSaverWindow::start()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        setScreen(primary);
    // Without a window manager a full-screen request alone leaves the window as it is, so it
    // is given the whole screen first.
    if (QScreen* s = screen())
        setGeometry(s->geometry());
    showFullScreen();
    raise();
    activateWindow();
    // Every other monitor goes black; input there ends the show as well (the filter sees it).
    for (QScreen* other : QGuiApplication::screens()) {
        if (other == screen())
            continue;
        auto blank = std::make_unique<BlankScreen>(other);
        blank->showFullScreen();
        m_blanks.push_back(std::move(blank));
    }
    // Mouse movement is measured from where the cursor stands as the show starts.
    m_mouseStart = QCursor::pos();
    m_mouseKnown = true;
    begin();
}

bool ScreenSaverWindow::startInside(ForeignWindow& window)
{
    // When embedding fails, nothing is started and the caller gets false.
    if (!window.embed(this))
        return false;
    // With m_inside set, the event filter lets input through, and the show ends only when the
    // foreign window goes.
    m_inside = true;
    connect(&window, &ForeignWindow::gone, this, [this] { end(0); });
    begin();
    return true;
}

void ScreenSaverWindow::begin()
{
    if (QScreen* s = screen()) {
        // The rate is rounded, so 59.94 becomes 60. Values outside 20–500 fall back to 60; 144 Hz
        // gives a 6 ms interval (1000 / 144).
        const int rate = int(std::lround(s->refreshRate()));
        m_frameRate = rate >= 20 && rate <= 500 ? rate : 60;
    }
    m_frameTimer.setInterval(std::max(1, 1000 / m_frameRate));
    // The first scene decodes while the splash is on screen.
    prepareNext();
    if (m_sound)
        m_sound->start();
    if (m_project.has(PieceRole::Splash, 0))
        showSplash();
    else
        QTimer::singleShot(0, this, [this] { nextScene(); });
}

void ScreenSaverWindow::showSplash()
{
    QImage picture;
    try {
        picture = m_project.loadPicture(PieceRole::Splash, 0);
    } catch (const Error& e) {
        // A splash that cannot be shown is left out; the scenes come at once.
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        QTimer::singleShot(0, this, [this] { nextScene(); });
        return;
    }
    // The splash gets the show's own background picture, so both look the same behind the picture.
    auto* view = new SplashView(this, picture, m_settings, m_picShow->BgPicture());
    view->setGeometry(rect());
    view->show();
    view->raise();
    view->begin(m_frameRate);
    m_splash = view;
    // The splash ends on a timer of its full length, independently of its fade.
    QTimer::singleShot(m_settings.splash.seconds * 1000, this, [this] { endSplash(); });
}

void ScreenSaverWindow::endSplash()
{
    // A second call after the splash is gone does nothing.
    if (!m_splash)
        return;
    m_splash->hide();
    // deleteLater is used because the view may still be inside one of its own events.
    m_splash->deleteLater();
    // m_splash is cleared before nextScene, because nextScene returns at once while a splash is
    // set.
    m_splash = nullptr;
    emit splashEnded();
    nextScene();
}

QSize ScreenSaverWindow::showSize() const
{
    const QSize s = m_picShow->size();
    // An empty control, as before layout, counts as 1×1, so the decode target is never zero-sized.
    return s.isEmpty() ? QSize(1, 1) : s;
}

// Chooses the scene after the current one and decodes its picture on a worker thread.
void ScreenSaverWindow::prepareNext()
{
    // Only one decode runs at a time, and none starts once the show ends. With no scenes nothing
    // is prepared.
    if (m_decodeRunning || m_ending)
        return;
    const int count = int(m_settings.scenes.size());
    if (count == 0)
        return;
    // When the order is used up, a new one is drawn from showOrder, given the last scene chosen.
    if (m_next >= m_order.size()) {
        m_order = showOrder(count, m_settings.random, m_random, m_lastChosen);
        m_next = 0;
    }
    const int n = m_order[m_next++];
    m_lastChosen = n;
    // Resetting m_ready makes nextScene treat the scene as not prepared (negative scene) until the
    // decode finishes.
    m_ready = Decoded();
    try {
        m_decoding = m_project.pictureSource(PieceRole::ScenePicture, n);
    } catch (const Error& e) {
        // A source that cannot be opened is reported as a prepared scene with an error, so
        // nextScene skips it through its failure count.
        m_ready.scene = n;
        m_ready.error = e.text();
        if (m_waitingForPicture)
            QTimer::singleShot(0, this, [this] { nextScene(); });
        return;
    }
    const SceneSettings& scene = m_settings.scenes[std::size_t(n)];
    // Sizes 2 and 3 stretch the picture; size 3 also stretches it finely.
    const bool stretch = scene.size == 2 || scene.size == 3;
    const bool fine = scene.size == 3;
    const QSize client = showSize();
    const PlayerProject::PictureSource source = m_decoding;
    m_decodeRunning = true;
    // The worker captures only copied values and never touches this object. Errors come back in
    // the result's error text rather than as exceptions.
    m_decoder.setFuture(QtConcurrent::run([source, n, stretch, fine, client] {
        Decoded d;
        d.scene = n;
        try {
            // A picture drawn smaller than it is decodes at a reduced size where JPEG allows
            // it, and is brought to the size it is drawn at here, off the screen's thread.
            QImage picture = PlayerProject::decode(source, stretch ? client : QSize());
            const QRect target = pictureTargetRect(picture.size(), client, true, stretch, fine);
            // Only a stretched picture is rescaled, and only when its target rect differs from its
            // size and is not empty.
            if (stretch && target.size() != picture.size() && !target.isEmpty())
                picture =
                    picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            d.picture = picture;
        } catch (const Error& e) {
            d.error = e.text();
        } catch (const std::exception& e) {
            d.error = QString::fromLocal8Bit(e.what());
        }
        return d;
    }));
}

void ScreenSaverWindow::decodeDone()
{
    m_decodeRunning = false;
    // The copy is removed as soon as the worker is done with it. A scene that nextScene was
    // waiting for is shown at once.
    PlayerProject::removeCopy(m_decoding);
    m_decoding = PlayerProject::PictureSource();
    m_ready = m_decoder.result();
    if (m_waitingForPicture)
        nextScene();
}

void ScreenSaverWindow::nextScene()
{
    // No scene starts while the splash is up; endSplash calls again when it ends.
    if (m_ending || m_splash)
        return;
    // This also covers a result already taken. Starting a decode here matters when none was
    // running.
    if (m_decodeRunning || m_ready.scene < 0) {
        // The picture is not decoded yet: the scene comes the moment it is.
        m_waitingForPicture = true;
        if (!m_decodeRunning)
            prepareNext();
        return;
    }
    m_waitingForPicture = false;
    Decoded ready = std::move(m_ready);
    m_ready = Decoded();
    if (!ready.error.isEmpty() || ready.picture.isNull()) {
        // A scene whose picture cannot be shown is skipped; when none of them can, the show
        // ends.
        std::fprintf(stderr, "%s\n", qPrintable(ready.error));
        // Failures are counted in a row. With 3 scenes, three unshowable scenes in succession end
        // the show with code 1; one success resets the count.
        if (++m_failuresInRow >= int(m_settings.scenes.size())) {
            std::fprintf(stderr, "%s\n", kNoPictureText);
            end(1);
            return;
        }
        m_waitingForPicture = true;
        prepareNext();
        return;
    }
    m_failuresInRow = 0;
    // The previous scene's hold time runs from the end of its transition to this moment.
    if (m_heldSince >= 0 && !m_stats.scenes.empty())
        m_stats.scenes.back().heldMs = double(m_life.nsecsElapsed()) / 1e6 - m_heldSince;
    m_heldSince = -1;
    m_currentScene = ready.scene;
    if (m_sound)
        m_sound->sceneAppears(m_project.mediaFile(PieceRole::SceneSound, ready.scene));
    // Clearing first happens only when the setting asks for it and an old frame exists to clear.
    runTransition(m_settings.scenes[std::size_t(ready.scene)], ready.picture,
                  m_settings.clearOldImage && !m_picShow->frameBitmap().isNull());
    // The scene after this one decodes while this one is on screen.
    prepareNext();
}

void ScreenSaverWindow::runTransition(const SceneSettings& scene, const QImage& picture,
                                      bool clearFirst)
{
    TPicShow& p = *m_picShow;
    p.setStyle(transitionStyleFor(scene.transitionMode, m_settings.transitionSet, m_random));
    p.setStretch(scene.size == 2 || scene.size == 3);
    p.setStretchFine(scene.size == 3);
    p.setShowCaption(scene.showCaption && !scene.caption.isEmpty());
    p.setShowCaptionShadow(scene.captionShadow);
    p.setImageCaption(scene.caption);
    p.setCaptionFont(scene.font);
    p.setCaptionColor(scene.fontColor);
    p.setCaptionPosition(scene.captionPosition);
    // Caption positions are converted against the control's current width and height.
    p.setCaptionX(captionPixels(scene.captionX, p.width()));
    p.setCaptionY(captionPixels(scene.captionY, p.height()));
    p.setPicture(picture);
    m_clearing = clearFirst;
    p.setClearOldImage(clearFirst);
    // With clearing, the control first runs a transition that clears the old picture. The scene's
    // picture is kept here for the second run started in transitionDone.
    if (clearFirst)
        m_pendingPicture = picture;
    // Each scene gets one stats entry. The clear transition and the scene's own transition both
    // add to its transition time.
    m_stats.scenes.push_back(ShowStats::Scene{scene.index, scene.duration, 0, 0});
    execute();
}

// Starts the transition set up in the control; the frame timer takes it to its end.
void ScreenSaverWindow::execute()
{
    m_transitionMs = transitionLengthMs(m_settings.speed);
    m_picShow->Execute();
    // When Execute leaves the control idle, there is nothing to animate and no timing is started.
    if (!m_picShow->Busy())
        return;
    if (m_stats.firstSceneMs < 0)
        m_stats.firstSceneMs = double(m_life.nsecsElapsed()) / 1e6;
    m_transitionClock.start();
    // With no previous frame time, the first tick records no interval. The frame counted here is
    // the one Execute draws.
    m_lastFrameMs = -1;
    ++m_stats.frames;
    // A cut is whole with its first frame.
    if (m_picShow->Progress() >= 100) {
        // The stop is queued, so it runs after execute has returned rather than inside Execute's
        // call. The frame timer is never started for a cut.
        QTimer::singleShot(0, this, [this] {
            if (m_picShow->Busy())
                m_picShow->Stop();
        });
        return;
    }
    m_frameTimer.start();
}

void ScreenSaverWindow::frameTick()
{
    // A transition stopped from elsewhere also stops the timer.
    if (!m_picShow->Busy()) {
        m_frameTimer.stop();
        return;
    }
    const double now = double(m_transitionClock.nsecsElapsed()) / 1e6;
    if (m_lastFrameMs >= 0)
        m_stats.frameIntervalsMs.push_back(now - double(m_lastFrameMs));
    // Progress is set from the time elapsed, not from the tick count, so late ticks skip ahead
    // instead of slowing the transition.
    m_lastFrameMs = qint64(now);
    const int progress = transitionProgress(std::int64_t(now), m_transitionMs);
    m_picShow->setProgress(progress);
    ++m_stats.frames;
    // At 100 the control is stopped, which completes the transition.
    if (m_picShow->Progress() >= 100) {
        m_frameTimer.stop();
        m_picShow->Stop();
    }
}

void ScreenSaverWindow::transitionDone()
{
    m_frameTimer.stop();
    // After the show ends, a completing transition starts nothing new.
    if (m_ending)
        return;
    if (!m_stats.scenes.empty() && m_transitionClock.isValid())
        m_stats.scenes.back().transitionMs += double(m_transitionClock.nsecsElapsed()) / 1e6;
    if (m_clearing) {
        // The old picture is gone; now the scene's own transition.
        m_clearing = false;
        m_picShow->setClearOldImage(false);
        // The scene's own transition is queued, so it starts outside the completion callback; the
        // queued call checks m_ending again.
        QTimer::singleShot(0, this, [this] {
            if (m_ending)
                return;
            m_picShow->setPicture(m_pendingPicture);
            m_pendingPicture = QImage();
            execute();
        });
        return;
    }
    const int seconds = m_settings.scenes[std::size_t(m_currentScene)].duration;
    m_heldSince = double(m_life.nsecsElapsed()) / 1e6;
    // The hold starts when the transition ends. A 5 s duration gives a 5000 ms single-shot timer
    // that then calls nextScene.
    m_hold.start(seconds * 1000);
}

void ScreenSaverWindow::end(int exitCode)
{
    // The guard makes ended emitted at most once, however many inputs arrive.
    if (m_ending)
        return;
    finish();
    emit ended(exitCode);
}

void ScreenSaverWindow::finish()
{
    if (m_ending)
        return;
    // Once set, m_ending makes nextScene, prepareNext, transitionDone and queued calls return
    // without acting.
    m_ending = true;
    countTheLastScene();
    m_frameTimer.stop();
    m_hold.stop();
    if (m_sound)
        m_sound->stop();
}

// The scene on screen at the end stood there until now; one still coming in had its
// transition until now.
void ScreenSaverWindow::countTheLastScene()
{
    // With no scene started there is nothing to count.
    if (m_stats.scenes.empty())
        return;
    ShowStats::Scene& last = m_stats.scenes.back();
    // A held scene gets its time on screen; otherwise a transition still running gets its time so
    // far.
    if (m_heldSince >= 0)
        last.heldMs = double(m_life.nsecsElapsed()) / 1e6 - m_heldSince;
    else if (m_picShow->Busy() && m_transitionClock.isValid())
        last.transitionMs += double(m_transitionClock.nsecsElapsed()) / 1e6;
    last.ended = true;
}

bool ScreenSaverWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Inside a desktop's window the desktop decides when the show ends.
    if (m_inside)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape always ends the show; any other key ends it only when that setting is on.
        // Returning true keeps the ending event from reaching the widgets.
        if (key->key() == Qt::Key_Escape || m_settings.exitOnKeyPress) {
            end(0);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (m_settings.exitOnMouseClick) {
            end(0);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_settings.exitOnMouseMove) {
            const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // When no start point is recorded, the first move seen becomes the reference.
            if (!m_mouseKnown) {
                m_mouseStart = now;
                m_mouseKnown = true;
            } else if ((now - m_mouseStart).manhattanLength() > kMouseMoveTolerance) {
                end(0);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace gf
