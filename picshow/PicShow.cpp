#include "picshow/PicShow.h"

#include "engine/revealchange.h"
#include "engine/transitionrenderer.h"
#include "engine/transitionstyles.h"
#include "picshow/animatethread.h"
#include "picshow/newimage.h"
#include "picshow/picturelayout.h"
#include "picshow/qtframe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QTimer>

namespace gf
{

namespace
{

// Sets a flag for the life of a scope and clears it on every way out.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

TCustomPicShow::TCustomPicShow(QWidget* parent) : QWidget(parent)
{
    // The control paints every pixel itself and never erases first, so it does not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_color = palette().color(QPalette::Base); // the colour of a window's contents
    m_captionColor = palette().color(QPalette::WindowText);
}

TCustomPicShow::~TCustomPicShow()
{
    // No event reaches a handler from here on; a running transition is ended quietly.
    m_destroying = true;
    if (m_busy) {
        m_stopping = true;
        stopWorker();
        quitFrameWait();
        completeTransition();
        m_stopping = false;
    }
    stopWorker();
}

// ---- properties -------------------------------------------------------------------------

void TCustomPicShow::setPicture(const QImage& picture)
{
    m_picture = picture;
    if (!m_destroying)
        emit OnChange(this);
}

void TCustomPicShow::setBgPicture(const QImage& picture)
{
    m_bgPicture = picture;
    if (m_bgMode != bmNone && !m_painting)
        update();
}

void TCustomPicShow::setBgMode(TBackgroundMode mode)
{
    if (mode == m_bgMode)
        return;
    m_bgMode = mode;
    if (!m_bgPicture.isNull() && !m_painting)
        update();
}

void TCustomPicShow::setCenter(bool center)
{
    m_center = center;
    if (!m_picture.isNull() && !m_painting)
        update();
}

void TCustomPicShow::setStretch(bool stretch)
{
    m_stretch = stretch;
    if (!m_frame.isNull() && !m_painting)
        update();
}

void TCustomPicShow::setStretchFine(bool stretchFine)
{
    m_stretchFine = stretchFine;
    if (!m_frame.isNull() && !m_painting)
        update();
}

void TCustomPicShow::setStep(int step)
{
    m_step = boundedStep(step);
}

void TCustomPicShow::setDelay(int milliseconds)
{
    m_delay = qBound(0, milliseconds, 65535);
}

void TCustomPicShow::setStyle(int style)
{
    // A style number outside the table selects nothing.
    if (style < 0 || style >= kTransitionStyleCount)
        return;
    m_style = static_cast<TShowStyle>(style);
}

QString TCustomPicShow::StyleName() const
{
    return QString::fromUtf8(transitionStyle(m_style).name);
}

void TCustomPicShow::setStyleName(const QString& name)
{
    const int style = transitionStyleByName(name.toStdString());
    if (style >= 0)
        m_style = static_cast<TShowStyle>(style);
}

void TCustomPicShow::setManual(bool manual)
{
    if (manual == m_manual)
        return;
    m_manual = manual;
    // The automatic stepping ends: a worker at once, the stepping loop when it next looks.
    stopWorker();
    quitFrameWait();
    if (!m_busy)
        m_progress = startProgress(m_reverse);
    else if (!m_manual)
        startStepping();
}

void TCustomPicShow::setThreadPriority(TThreadPriority priority)
{
    if (priority >= QThread::IdlePriority && priority <= QThread::TimeCriticalPriority)
        m_threadPriority = priority;
}

void TCustomPicShow::setColor(const QColor& color)
{
    m_color = color;
    if (m_frame.isNull() && !m_painting)
        update();
}

// ---- running a transition -------------------------------------------------------------

void TCustomPicShow::Execute()
{
    if (m_busy || m_picture.isNull() || m_inFrame)
        return;
    QPointer<TCustomPicShow> self(this);
    m_busy = true;
    try {
        prepareTransition();
        // A frame handler may have stopped the transition while the first frame was built.
        if (!self || !m_busy)
            return;
        if (!m_destroying)
            emit OnStart(this);
        if (!self)
            return;
        if (m_busy && !m_manual && !m_stopping)
            startStepping();
    } catch (...) {
        if (self)
            abandonTransition();
        throw;
    }
}

void TCustomPicShow::prepareTransition()
{
    const QSize client(qMax(1, width()), qMax(1, height()));
    m_oldImage = shownImage(client);
    NewImageContent content;
    content.size = client;
    content.color = m_color;
    content.background = m_bgPicture;
    content.backgroundMode = m_bgMode;
    content.withPicture = !m_clearOldImage;
    content.picture = m_picture;
    content.pictureRect =
        pictureTargetRect(m_picture.size(), client, m_center, m_stretch, m_stretchFine);
    content.showCaption = m_showCaption;
    content.caption.text = m_imageCaption;
    content.caption.font = m_captionFont;
    content.caption.color = m_captionColor;
    content.caption.shadow = m_showCaptionShadow;
    content.caption.placement = CaptionPlacement{m_captionPosition, m_captionX, m_captionY};
    content.format = QImage::Format_RGB32; // the renderer's own pixels: no frame is converted
    m_newImage = buildNewImage(content);
    // The frame starts as what the control showed: the old image, with nothing revealed yet.
    m_frame = m_oldImage;
    m_shownReveal.known = m_frame.size() == m_newImage.size();
    m_shownReveal.area.reset(m_newImage.width(), m_newImage.height());
    m_shownChange = QRect();
    const int start = startProgress(m_reverse);
    if (start == m_progress && m_reverse) {
        // A backwards run starts on the whole new image, also when the progress is already
        // at 100 from the run before (the frame still shows the old image then).
        QPointer<TCustomPicShow> self(this);
        renderFrame();
        if (self && !m_destroying)
            emit OnProgress(this);
        return;
    }
    setProgress(start);
}

// What the control shows at this size: the frame, and the colour wherever it has no frame.
QImage TCustomPicShow::shownImage(QSize size) const
{
    if (m_frame.size() == size && m_frame.format() == QImage::Format_RGB32)
        return m_frame;
    QImage shown(size, QImage::Format_RGB32);
    shown.fill(m_color);
    if (!m_frame.isNull()) {
        QPainter painter(&shown);
        painter.drawImage(0, 0, m_frame);
    }
    return shown;
}

void TCustomPicShow::setProgress(int progress)
{
    progress = qBound(0, progress, 100);
    // A frame handler cannot start another frame inside the one being built.
    if (!m_busy || progress == m_progress || m_inFrame)
        return;
    if (progress < m_progress && !m_painting)
        update(); // a frame repaints only what it changed; going back needs all of it
    m_progress = progress;
    QPointer<TCustomPicShow> self(this);
    renderFrame();
    if (self && !m_destroying)
        emit OnProgress(this);
}

void TCustomPicShow::renderFrame()
{
    // Held for the whole frame, even if a frame handler ends the transition meanwhile.
    const QImage oldImage = m_oldImage;
    const QImage newImage = m_newImage;
    QtFrameHooks hooks;
    if (OnBeforeNewFrame)
        hooks.beforeNewFrame = [this](const QImage& picture, QImage& screen) {
            OnBeforeNewFrame(this, picture, screen);
        };
    if (OnCustomDraw)
        hooks.customDraw = [this](const QImage& picture, QImage& screen) {
            OnCustomDraw(this, picture, screen);
        };
    if (OnAfterNewFrame)
        hooks.afterNewFrame = [this](const QImage& picture, QImage& screen) {
            OnAfterNewFrame(this, picture, screen);
        };
    // Style 0 without a drawing handler is a cut: forwards, every frame (also the start frame at
    // 0) is the whole new image with the frame events around it, and the transition jumps to its
    // end. Played backwards it cuts to the old image, so that a reversed run ends too.
    const bool cut = m_style == 0 && !OnCustomDraw;
    QtFrameInput input;
    input.oldImage = &oldImage;
    input.newImage = &newImage;
    input.style = m_style;
    input.progress = cut && !m_reverse ? 100 : m_progress;
    input.step = m_step;
    input.random = &randomSource();
    input.hooks = &hooks;
    input.revealed = &m_builtReveal;
    QRect changed;
    {
        FlagScope inFrame(m_inFrame);
        changed = renderTransitionFrame(m_frame, input);
    }
    if (cut) {
        if (!m_reverse) {
            m_progress = 100;
        } else if (m_progress < 100) {
            m_progress = 0;
            m_frame = oldImage;
            changed = m_frame.rect();
            m_builtReveal.known = false;
        }
    }
    // Between two frames that show the new image unmoved over the old one, only where they
    // differ is repainted (a wipe repaints the strip it moved on). Otherwise what this frame
    // changed, and what the frame before changed, which this one may have put back.
    QRegion repaintArea;
    if (m_builtReveal.known && m_shownReveal.known)
        repaintArea = toQRegion(revealChange(m_shownReveal.area, m_builtReveal.area));
    else
        repaintArea = QRegion(changed).united(m_shownChange);
    std::swap(m_shownReveal, m_builtReveal);
    m_shownChange = changed;
    showChanged(repaintArea);
}

void TCustomPicShow::showChanged(const QRegion& changed)
{
    const QRegion area = changed & rect();
    if (area.isEmpty())
        return;
    if (m_painting)
        update(area);
    else
        repaint(area);
}

void TCustomPicShow::startStepping()
{
    if (m_threaded)
        startWorker();
    else
        runSteppingLoop();
}

void TCustomPicShow::runSteppingLoop()
{
    QPointer<TCustomPicShow> self(this);
    bool reachedEnd = false;
    while (m_busy && !m_manual && !m_stopping) {
        QElapsedTimer frame;
        frame.start();
        setProgress(nextProgress(m_progress, m_step, m_reverse));
        if (!self)
            return;
        if (m_progress == endProgress(m_reverse)) {
            reachedEnd = true;
            break;
        }
        waitOutFrame(frame);
        if (!self)
            return;
    }
    if (reachedEnd)
        completeTransition();
}

// Handles events until the frame has taken Delay milliseconds, or the stepping must end.
// Events are handled at least once per frame, so the window stays responsive when frames
// take longer than Delay.
void TCustomPicShow::waitOutFrame(const QElapsedTimer& frame)
{
    QPointer<TCustomPicShow> self(this);
    QCoreApplication::processEvents();
    if (!self)
        return;
    const qint64 left = m_delay - frame.elapsed();
    if (left <= 0 || !m_busy || m_manual || m_stopping)
        return;
    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &wait, &QEventLoop::quit);
    timer.start(static_cast<int>(left));
    QEventLoop* outer = m_frameWait;
    m_frameWait = &wait;
    wait.exec();
    if (self)
        m_frameWait = outer;
}

void TCustomPicShow::quitFrameWait()
{
    if (m_frameWait)
        m_frameWait->quit();
}

void TCustomPicShow::startWorker()
{
    const quint64 generation = ++m_workerGeneration;
    m_worker = std::make_unique<TAnimateThread>(
        this, [this] { return workerStep(); }, [this, generation] { workerEnded(generation); });
    m_worker->start(m_threadPriority);
}

// Ends the worker and waits for it. The worker never waits for this thread once told to
// end, so no events need handling meanwhile.
void TCustomPicShow::stopWorker()
{
    if (!m_worker)
        return;
    std::unique_ptr<TAnimateThread> worker = std::move(m_worker);
    worker->Terminate();
    worker->wait();
}

// One step of the worker, on the user-interface thread.
AnimateStep TCustomPicShow::workerStep()
{
    if (!m_busy || m_manual || m_stopping)
        return AnimateStep{true, 0};
    setProgress(nextProgress(m_progress, m_step, m_reverse));
    return AnimateStep{!m_busy || m_progress == endProgress(m_reverse), m_delay};
}

void TCustomPicShow::workerEnded(quint64 generation)
{
    if (!m_worker || generation != m_workerGeneration)
        return;
    std::unique_ptr<TAnimateThread> worker = std::move(m_worker);
    worker->wait();
    worker.reset();
    completeTransition();
}

void TCustomPicShow::Stop()
{
    if (!m_busy || m_stopping)
        return;
    FlagScope stopping(m_stopping);
    stopWorker();
    quitFrameWait();
    completeTransition();
}

void TCustomPicShow::completeTransition()
{
    if (!m_busy)
        return;
    // Switched to Manual meanwhile: the transition stays at its progress until Stop.
    if (m_manual && !m_stopping)
        return;
    m_busy = false;
    m_oldImage = QImage();
    m_newImage = QImage();
    if (!m_destroying)
        emit OnComplete(this);
}

void TCustomPicShow::abandonTransition()
{
    stopWorker();
    quitFrameWait();
    m_oldImage = QImage();
    m_newImage = QImage();
    m_busy = false;
}

// ---- painting and the mouse -------------------------------------------------------------

void TCustomPicShow::paintEvent(QPaintEvent* event)
{
    if (m_painting)
        return;
    FlagScope painting(m_painting);
    QPainter painter(this);
    const QRegion& area = event->region();
    if (m_frame.isNull()) {
        for (const QRect& r : area)
            painter.fillRect(r, m_color);
        return;
    }
    for (const QRect& onFrame : area& m_frame.rect())
        painter.drawImage(onFrame.topLeft(), m_frame, onFrame);
    // After the control grew, the frame is not rescaled; the rest shows the colour.
    for (const QRect& rest : area - QRegion(m_frame.rect()))
        painter.fillRect(rest, m_color);
}

void TCustomPicShow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit OnMouseEnter(this);
}

void TCustomPicShow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit OnMouseLeave(this);
}

TPicShow::TPicShow(QWidget* parent) : TCustomPicShow(parent) {}

} // namespace gf
