#pragma once

#include "engine/randomsource.h"
#include "engine/transitionrenderer.h"
#include "picshow/picshowtypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QThread>
#include <QWidget>
#include <functional>
#include <memory>

class QEventLoop;
class QElapsedTimer;

namespace gf
{

class TAnimateThread;
class TCustomPicShow;
struct AnimateStep;

// A frame event: (Sender, Picture = the new image, Screen = the frame being built).
using TCustomDrawEvent =
    std::function<void(TCustomPicShow* Sender, const QImage& Picture, QImage& Screen)>;

// Priority of the animation thread, on the seven-step scale idle (0) to time-critical (6).
using TThreadPriority = QThread::Priority;

// The slide-show control: shows one picture and changes to the next one with one of the 128
// numbered transition styles. The caller puts the next image into Picture, picks a Style and
// calls Execute(); the control moves Progress from 0 to 100 by Step per frame, renders each
// frame off-screen, paints what changed and reports OnStart, OnProgress and OnComplete.
//
// The stepping runs either in a loop on the user-interface thread that keeps handling events,
// or (Threaded) on a TAnimateThread that hands every step back to the user-interface thread.
// With Manual the caller drives Progress itself.
//
// TCustomPicShow holds all state and behaviour; TPicShow publishes the properties.
class TCustomPicShow : public QWidget
{
    Q_OBJECT
public:
    explicit TCustomPicShow(QWidget* parent = nullptr);
    ~TCustomPicShow() override;

    // Starts a transition to Picture. Ignored while Busy or when Picture is empty. Threaded, it
    // returns at once; otherwise when the transition has completed, was stopped or was switched
    // to Manual. A failure while preparing, in OnStart or in the stepping frees the transition's
    // images, clears Busy (no OnComplete) and reaches the caller.
    void Execute();
    // Ends a running transition early: the frame on show stays, OnComplete is raised.
    void Stop();

    // Progress of the current transition, 0 to 100. Setting it renders the frame for that
    // progress while Busy (the way a Manual transition is driven); otherwise it does nothing.
    int Progress() const { return m_progress; }
    void setProgress(int progress);
    // A transition is running (between a successful Execute and its completion).
    bool Busy() const { return m_busy; }

    // The frame on show (the Screen of the frame events); empty until the first transition.
    // It keeps the last frame after a transition ends.
    const QImage& frameBitmap() const { return m_frame; }

    // Where the styles that draw at random take their numbers; nullptr selects the source of
    // the thread that renders the frames (the default), shared with no other thread.
    void setRandomSource(RandomSource* source) { m_random = source; }
    RandomSource& randomSource() const { return m_random ? *m_random : threadRandom(); }

    // Frame events, raised only when assigned. OnBeforeNewFrame: at the start of every frame,
    // after the old image was copied into Screen; OnAfterNewFrame: at the end of every frame,
    // before the window is updated; OnCustomDraw: draws style 0 instead of the built-in cut.
    TCustomDrawEvent OnBeforeNewFrame;
    TCustomDrawEvent OnAfterNewFrame;
    TCustomDrawEvent OnCustomDraw;

signals:
    // Once per Execute, after the new image is prepared and before the first automatic step.
    void OnStart(gf::TCustomPicShow* Sender);
    // After every frame rendered by a change of Progress.
    void OnProgress(gf::TCustomPicShow* Sender);
    // When a transition ends, by reaching its end or by Stop.
    void OnComplete(gf::TCustomPicShow* Sender);
    // When the content of Picture changes.
    void OnChange(gf::TCustomPicShow* Sender);
    void OnMouseEnter(gf::TCustomPicShow* Sender);
    void OnMouseLeave(gf::TCustomPicShow* Sender);

protected:
    // The properties; TPicShow publishes them.
    const QImage& Picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    const QImage& BgPicture() const { return m_bgPicture; }
    void setBgPicture(const QImage& picture);
    TBackgroundMode BgMode() const { return m_bgMode; }
    void setBgMode(TBackgroundMode mode);
    bool Center() const { return m_center; }
    void setCenter(bool center);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    bool StretchFine() const { return m_stretchFine; }
    void setStretchFine(bool stretchFine);
    int Step() const { return m_step; }
    void setStep(int step);
    int Delay() const { return m_delay; }
    void setDelay(int milliseconds);
    int Style() const { return m_style; }
    void setStyle(int style);
    QString StyleName() const;
    void setStyleName(const QString& name);
    bool Reverse() const { return m_reverse; }
    void setReverse(bool reverse) { m_reverse = reverse; }
    bool Manual() const { return m_manual; }
    void setManual(bool manual);
    bool Threaded() const { return m_threaded; }
    void setThreaded(bool threaded) { m_threaded = threaded; }
    TThreadPriority ThreadPriority() const { return m_threadPriority; }
    void setThreadPriority(TThreadPriority priority);
    bool ClearOldImage() const { return m_clearOldImage; }
    void setClearOldImage(bool clear) { m_clearOldImage = clear; }
    bool ShowCaption() const { return m_showCaption; }
    void setShowCaption(bool show) { m_showCaption = show; }
    bool ShowCaptionShadow() const { return m_showCaptionShadow; }
    void setShowCaptionShadow(bool show) { m_showCaptionShadow = show; }
    const QFont& CaptionFont() const { return m_captionFont; }
    void setCaptionFont(const QFont& font) { m_captionFont = font; }
    // The caption font's colour (a QFont carries no colour of its own).
    const QColor& CaptionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor& color) { m_captionColor = color; }
    int CaptionPosition() const { return m_captionPosition; }
    void setCaptionPosition(int position) { m_captionPosition = position; }
    int CaptionX() const { return m_captionX; }
    void setCaptionX(int x) { m_captionX = x; }
    int CaptionY() const { return m_captionY; }
    void setCaptionY(int y) { m_captionY = y; }
    const QString& ImageCaption() const { return m_imageCaption; }
    void setImageCaption(const QString& caption) { m_imageCaption = caption; }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }
    const QColor& Color() const { return m_color; }
    void setColor(const QColor& color);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void prepareTransition();
    QImage shownImage(QSize size) const;
    void renderFrame();
    void showChanged(const QRegion& changed);
    void startStepping();
    void runSteppingLoop();
    void waitOutFrame(const QElapsedTimer& frame);
    void quitFrameWait();
    void startWorker();
    void stopWorker();
    AnimateStep workerStep();
    void workerEnded(quint64 generation);
    void completeTransition();
    void abandonTransition();

    // Properties.
    QImage m_picture;
    QImage m_bgPicture;
    TBackgroundMode m_bgMode = bmTiled;
    bool m_center = true;
    bool m_stretch = false;
    bool m_stretchFine = false;
    int m_step = 4;
    int m_delay = 40;
    TShowStyle m_style = 0;
    bool m_reverse = false;
    bool m_manual = false;
    bool m_threaded = false;
    TThreadPriority m_threadPriority = QThread::NormalPriority;
    bool m_clearOldImage = false;
    bool m_showCaption = false;
    bool m_showCaptionShadow = false;
    QFont m_captionFont;
    QColor m_captionColor;
    int m_captionPosition = 0;
    int m_captionX = 0;
    int m_captionY = 0;
    QString m_imageCaption;
    bool m_autoSize = true;
    QColor m_color;
    int m_progress = 0;
    bool m_busy = false;

    // The transition: the frame on show and the two images it goes between (these two exist
    // only while Busy).
    QImage m_frame;
    QImage m_oldImage;
    QImage m_newImage;
    // Where the frame on show and the frame being built show the new image unmoved, and what
    // the frame on show changed: between two such frames only their difference is repainted.
    RevealedArea m_shownReveal;
    RevealedArea m_builtReveal;
    QRect m_shownChange;

    std::unique_ptr<TAnimateThread> m_worker;
    quint64 m_workerGeneration = 0;
    QEventLoop* m_frameWait = nullptr; // the wait of the stepping loop, while it waits
    RandomSource* m_random = nullptr;

    bool m_stopping = false;
    bool m_painting = false;
    bool m_inFrame = false;
    bool m_destroying = false;
};

// The slide-show control with its properties published.
class TPicShow : public TCustomPicShow
{
    Q_OBJECT
public:
    explicit TPicShow(QWidget* parent = nullptr);

    using TCustomPicShow::AutoSize;
    using TCustomPicShow::BgMode;
    using TCustomPicShow::BgPicture;
    using TCustomPicShow::CaptionColor;
    using TCustomPicShow::CaptionFont;
    using TCustomPicShow::CaptionPosition;
    using TCustomPicShow::CaptionX;
    using TCustomPicShow::CaptionY;
    using TCustomPicShow::Center;
    using TCustomPicShow::ClearOldImage;
    using TCustomPicShow::Color;
    using TCustomPicShow::Delay;
    using TCustomPicShow::ImageCaption;
    using TCustomPicShow::Manual;
    using TCustomPicShow::Picture;
    using TCustomPicShow::Reverse;
    using TCustomPicShow::setAutoSize;
    using TCustomPicShow::setBgMode;
    using TCustomPicShow::setBgPicture;
    using TCustomPicShow::setCaptionColor;
    using TCustomPicShow::setCaptionFont;
    using TCustomPicShow::setCaptionPosition;
    using TCustomPicShow::setCaptionX;
    using TCustomPicShow::setCaptionY;
    using TCustomPicShow::setCenter;
    using TCustomPicShow::setClearOldImage;
    using TCustomPicShow::setColor;
    using TCustomPicShow::setDelay;
    using TCustomPicShow::setImageCaption;
    using TCustomPicShow::setManual;
    using TCustomPicShow::setPicture;
    using TCustomPicShow::setReverse;
    using TCustomPicShow::setShowCaption;
    using TCustomPicShow::setShowCaptionShadow;
    using TCustomPicShow::setStep;
    using TCustomPicShow::setStretch;
    using TCustomPicShow::setStretchFine;
    using TCustomPicShow::setStyle;
    using TCustomPicShow::setStyleName;
    using TCustomPicShow::setThreaded;
    using TCustomPicShow::setThreadPriority;
    using TCustomPicShow::ShowCaption;
    using TCustomPicShow::ShowCaptionShadow;
    using TCustomPicShow::Step;
    using TCustomPicShow::Stretch;
    using TCustomPicShow::StretchFine;
    using TCustomPicShow::Style;
    using TCustomPicShow::StyleName;
    using TCustomPicShow::Threaded;
    using TCustomPicShow::ThreadPriority;
};

} // namespace gf
