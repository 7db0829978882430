/*
 * Shows one composed picture in a borderless, top-most, modal window that closes on any key or
 * mouse press, whether on the window itself or on the picture label that fills it. The composer
 * constructor gets its first frame through the image constructor. For a moving scene it then keeps
 * redrawing on a timer, using an elapsed clock that wraps at the scene's duration.
 * showFullScreenPreview builds the composer before any window exists, so a decode error leaves
 * only an error box behind.
 */
#include "properties/fullscreenpreview.h"

#include "platform/commandguard.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "properties/fullscreencomposer.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace gf
{

FullScreenPreview::FullScreenPreview(const QImage& screenPicture, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PreivewFullScreenImageForm"));
    setWindowTitle(QStringLiteral("Preview In Full Screen"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    m_screenImage = new QLabel(this);
    m_screenImage->setObjectName(QStringLiteral("ScreenImage"));
    m_screenImage->setToolTip(QStringLiteral("Click or press any key to return."));
    m_screenImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // QLabel does not scale its pixmap by default, so a picture larger than the screen is cut at
    // the right and bottom.
    m_screenImage->setPixmap(QPixmap::fromImage(screenPicture));
    // The label covers the whole window, so presses land on it rather than on the dialog; the
    // filter turns them into closing.
    m_screenImage->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_screenImage);
}

FullScreenPreview::FullScreenPreview(const FullScreenComposer& scene, QWidget* parent)
    : FullScreenPreview(scene.compose(0.0), parent)
{
    if (!scene.moves())
        return;
    m_motionTimer = new QTimer(this);
    m_motionTimer->setObjectName(QStringLiteral("MotionTimer"));
    m_motionTimer->setInterval(1000 / 30);
    // The clock is shared so that the lambda's copy keeps it alive. The lambda also holds its own
    // copy of the composer, so it does not depend on the caller's composer living on.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const int duration = scene.durationMs();
    connect(m_motionTimer, &QTimer::timeout, this, guarded([this, scene, clock, duration] {
                // The remainder restarts the motion every duration: with 5000 ms and 7500 ms
                // elapsed, 2500 / 5000 gives progress 0.5. durationMs is at least 1000, so the
                // division is never by zero.
                const double progress = double(clock->elapsed() % duration) / duration;
                m_screenImage->setPixmap(QPixmap::fromImage(scene.compose(progress)));
            }));
    m_motionTimer->start();
}

void FullScreenPreview::keyPressEvent(QKeyEvent*)
{
    // accept() closes the modal dialog and ends exec() in showFullScreenPreview.
    accept();
}

void FullScreenPreview::mousePressEvent(QMouseEvent*)
{
    accept();
}

bool FullScreenPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screenImage && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void showFullScreenPreview(const IniStore& store, int n, QWidget* parent)
{
    std::optional<FullScreenComposer> scene;
    try {
        scene.emplace(store, n, screenSize());
    } catch (const Error& e) {
        showError(e.text());
        return;
    }
    // A scene without a picture file, or a screen without a size, opens no window at all.
    if (scene->isNull())
        return;
    FullScreenPreview preview(*scene, parent);
    preview.showFullScreen();
    preview.exec();
}

} // namespace gf
