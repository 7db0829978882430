#include "player/screensaverwindow.h"

#include "player/showcheck.h"

#include "picshow/PicShow.h"
#include "platform/error.h"
#include "player/playerproject.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace gf
{

namespace
{
// A mouse that moves this far (in pixels) ends the show; a smaller jitter does not.
constexpr int kMouseMoveTolerance = 8;
} // namespace

ScreenSaverWindow::ScreenSaverWindow(PlayerProject& project, const ShowSettings& settings,
                                     RandomSource& random, QWidget* parent)
    : QWidget(parent), m_project(project), m_settings(settings), m_random(random)
{
    setObjectName(QStringLiteral("ScreenSaverWindow"));
    setWindowTitle(QStringLiteral("Screen Saver"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picShow = new TPicShow(this);
    m_picShow->setObjectName(QStringLiteral("PicShow"));
    layout->addWidget(m_picShow);

    m_picShow->setThreaded(true);
    m_picShow->setStep(stepForSpeed(m_settings.speed));
    m_picShow->setColor(m_settings.backgroundColor);
    m_picShow->setCenter(true);
    if (m_settings.backgroundMode == 2 && m_project.has(PieceRole::Background, 0)) {
        try {
            m_picShow->setBgPicture(m_project.loadPicture(PieceRole::Background, 0));
            m_picShow->setBgMode(m_settings.backgroundImageMode == 2 ? bmStretched : bmTiled);
        } catch (const Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        }
    }
    connect(m_picShow, &TCustomPicShow::OnComplete, this, [this] { transitionDone(); });

    setCursor(Qt::BlankCursor);
    m_picShow->setCursor(Qt::BlankCursor);
    setMouseTracking(true);
    m_picShow->setMouseTracking(true);
    qApp->installEventFilter(this);
}

ScreenSaverWindow::~ScreenSaverWindow()
{
    qApp->removeEventFilter(this);
}

void ScreenSaverWindow::start()
{
    // Without a window manager a full-screen request alone leaves the window as it is, so it
    // is given the whole screen first.
    if (QScreen* s = screen())
        setGeometry(s->geometry());
    showFullScreen();
    raise();
    activateWindow();
    m_mouseStart = QCursor::pos();
    m_mouseKnown = true;
    QTimer::singleShot(0, this, [this] { nextScene(); });
}

bool ScreenSaverWindow::loadNext(int* scene, QImage* picture)
{
    const int count = int(m_settings.scenes.size());
    // A scene whose picture cannot be shown is skipped; when none of them can, the show ends.
    while (m_failuresInRow < count) {
        if (m_next >= m_order.size()) {
            m_order = showOrder(count, m_settings.random, m_random);
            m_next = 0;
        }
        const int n = m_order[m_next++];
        try {
            *picture = m_project.loadPicture(PieceRole::ScenePicture, n);
            m_failuresInRow = 0;
            *scene = n;
            return true;
        } catch (const Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            ++m_failuresInRow;
        }
    }
    return false;
}

void ScreenSaverWindow::nextScene()
{
    if (m_ending)
        return;
    int scene = -1;
    QImage picture;
    if (!loadNext(&scene, &picture)) {
        std::fprintf(stderr, "%s\n", kNoPictureText);
        end(1);
        return;
    }
    m_currentScene = scene;
    runTransition(m_settings.scenes[std::size_t(scene)], picture,
                  m_settings.clearOldImage && !m_picShow->frameBitmap().isNull());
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
    p.setCaptionX(captionPixels(scene.captionX, p.width()));
    p.setCaptionY(captionPixels(scene.captionY, p.height()));
    p.setPicture(picture);
    m_clearing = clearFirst;
    p.setClearOldImage(clearFirst);
    if (clearFirst)
        m_pendingPicture = picture;
    p.Execute();
}

void ScreenSaverWindow::transitionDone()
{
    if (m_ending)
        return;
    if (m_clearing) {
        // The old picture is gone; now the scene's own transition.
        m_clearing = false;
        m_picShow->setClearOldImage(false);
        QTimer::singleShot(0, this, [this] {
            if (m_ending)
                return;
            m_picShow->setPicture(m_pendingPicture);
            m_pendingPicture = QImage();
            m_picShow->Execute();
        });
        return;
    }
    const int seconds = m_settings.scenes[std::size_t(m_currentScene)].duration;
    QTimer::singleShot(seconds * 1000, this, [this] { nextScene(); });
}

void ScreenSaverWindow::end(int exitCode)
{
    if (m_ending)
        return;
    m_ending = true;
    emit ended(exitCode);
}

bool ScreenSaverWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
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
