// Runs of the slide-show control: stepping with and without the animation thread, the
// direction, Manual, Stop, failures and destruction while running.
#include "picshow/PicShow.h"
#include "platform/error.h"
#include "tests/picshow/picshow_control_fixture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gf;
using namespace gf::test;

namespace
{

// The expected log of a forward run: "start", then progress every `step` with the last value
// capped at 100, then "complete". Step 4 gives 4, 8, ..., 100; step 30 would give 30, 60, 90, then
// 120 capped to 100.
std::vector<QString> forwardEvents(int step)
{
    std::vector<QString> events{QStringLiteral("start")};
    for (int p = step; p < 100 + step; p += step)
        events.push_back(QStringLiteral("progress %1").arg(p > 100 ? 100 : p));
    events.push_back(QStringLiteral("complete"));
    return events;
}

// Handles whatever events are pending, a few rounds, without waiting for time to pass.
void drainEvents()
{
    // Several rounds, because handling one posted event can post further events.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// Parameterised on Threaded, so each run test is checked both with and without the animation
// thread.
class PicShowRun : public testing::TestWithParam<bool>
{
};

TEST_P(PicShowRun, RaisesStartProgressAndCompleteInOrder)
{
    const bool threaded = GetParam();
    auto control = smallControl();
    control->show();
    control->setThreaded(threaded);
    control->setStyle(5);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    EventLog log;
    log.attach(*control);
    bool onUiThread = true;
    // Stays true only if every OnProgress handler call ran on the application's thread, including
    // runs stepped by the animation thread.
    QObject::connect(control.get(), &TCustomPicShow::OnProgress, [&] {
        onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
    });
    QSignalSpy completed(control.get(), &TCustomPicShow::OnComplete);

    control->Execute();
    // Threaded, Execute returns at once; without a thread, when the transition is over.
    EXPECT_EQ(control->Busy(), threaded);
    if (threaded) {
        // Threaded runs are awaited through OnComplete, with a limit of 20 seconds.
        ASSERT_TRUE(completed.wait(20000));
    }
    EXPECT_EQ(log.events, forwardEvents(4));
    EXPECT_TRUE(onUiThread);
    EXPECT_FALSE(control->Busy());
    EXPECT_EQ(control->Progress(), 100);
    EXPECT_TRUE(allPixels(control->frameBitmap(), qRgb(0, 0, 255)));
    EXPECT_TRUE(allPixels(control->grab().toImage(), qRgb(0, 0, 255)));

    // The next run starts over from 0 and can be run again once complete.
    control->setPicture(solidImage(QSize(64, 48), Qt::green));
    control->setStep(25);
    log.events.clear();
    ASSERT_TRUE(runToCompletion(*control));
    // Step 25 logs five values, starting this time at 0.
    EXPECT_EQ(log.progressValues(), (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_TRUE(allPixels(control->frameBitmap(), qRgb(0, 255, 0)));
}

// Step 100 gives one frame. Step 0 is stored as 1, giving 100 frames with progress 1..100. Step 3
// gives 3, 6, ..., 99 and then 100, which is 34 frames.
TEST_P(PicShowRun, StepHundredAndStepZero)
{
    struct Case {
        int step;
        int frames;
    } cases[] = {{100, 1}, {0, 100}, {3, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto control = smallControl();
        control->setThreaded(GetParam());
        control->setStep(c.step);
        control->setStyle(118);
        control->setPicture(solidImage(QSize(64, 48), Qt::blue));
        EventLog log;
        log.attach(*control);
        ASSERT_TRUE(runToCompletion(*control));
        const std::vector<int> values = log.progressValues();
        ASSERT_EQ(int(values.size()), c.frames);
        EXPECT_EQ(values.back(), 100);
        if (c.step == 0) {
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ(values[i], i + 1);
        }
    }
}

// With Reverse, progress runs from 100 down to 0. The first frame shows the whole new green image
// and the last one the old blue image, which stays as the final frame.
TEST_P(PicShowRun, ReverseStartsOnTheNewImageAndEndsOnTheOldOne)
{
    auto control = smallControl();
    control->setThreaded(GetParam());
    control->setStyle(5);
    control->setStep(10);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    ASSERT_TRUE(runToCompletion(*control)); // now showing blue, Progress 100

    control->setReverse(true);
    control->setPicture(solidImage(QSize(64, 48), Qt::green));
    std::vector<QImage> frames;
    // Each screen is copied, because the callback gets a reference to the control's working image,
    // which the next frame overwrites.
    control->OnAfterNewFrame = [&](TCustomPicShow*, const QImage&, QImage& screen) {
        frames.push_back(screen.copy());
    };
    EventLog log;
    log.attach(*control);
    ASSERT_TRUE(runToCompletion(*control));
    ASSERT_GE(frames.size(), 2u);
    EXPECT_TRUE(allPixels(frames.front(), qRgb(0, 255, 0)));
    EXPECT_TRUE(allPixels(frames.back(), qRgb(0, 0, 255)));
    EXPECT_TRUE(allPixels(control->frameBitmap(), qRgb(0, 0, 255)));
    EXPECT_EQ(control->Progress(), 0);
    const std::vector<int> values = log.progressValues();
    EXPECT_EQ(values.front(), 100);
    EXPECT_EQ(values.back(), 0);
}

// With ClearOldImage the run ends on the background alone: the tiled pattern, with neither the
// magenta picture nor the caption.
TEST_P(PicShowRun, ClearOldImageEndsOnTheBackgroundOnly)
{
    auto control = smallControl();
    control->setThreaded(GetParam());
    control->setStyle(53);
    control->setStep(20);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    ASSERT_TRUE(runToCompletion(*control));

    // A green colour under a background of 2 yellow and 2 dark green columns, tiled.
    QImage strip(4, 48, QImage::Format_RGB888);
    strip.fill(Qt::yellow);
    for (int y = 0; y < 48; ++y) {
        strip.setPixel(2, y, qRgb(0, 128, 0));
        strip.setPixel(3, y, qRgb(0, 128, 0));
    }
    control->setClearOldImage(true);
    control->setColor(Qt::green);
    control->setBgPicture(strip);
    control->setBgMode(bmTiled);
    control->setShowCaption(true);
    control->setImageCaption(QStringLiteral("Never drawn"));
    control->setPicture(solidImage(QSize(64, 48), Qt::magenta));
    ASSERT_TRUE(runToCompletion(*control));
    const QImage frame = control->frameBitmap();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(frame.pixel(x, y), x % 4 < 2 ? qRgb(255, 255, 0) : qRgb(0, 128, 0))
                << x << "," << y;

    // Without a background picture only the colour is left.
    control->setBgMode(bmCentered);
    ASSERT_TRUE(runToCompletion(*control));
    EXPECT_TRUE(allPixels(control->frameBitmap(), qRgb(0, 255, 0)));
}

// Calling Stop from inside the OnProgress handler at 40 ends the run there. "complete" is still
// logged exactly once, and both the progress and the frame stay as they were at the stop.
TEST_P(PicShowRun, StopEndsEarlyAndKeepsTheFrame)
{
    auto control = smallControl();
    control->setThreaded(GetParam());
    control->setStyle(5);
    control->setStep(10);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    QImage frameAtStop;
    QObject::connect(control.get(), &TCustomPicShow::OnProgress, [&](TCustomPicShow* sender) {
        if (sender->Progress() == 40) {
            frameAtStop = sender->frameBitmap().copy();
            sender->Stop();
            sender->Stop(); // a second Stop does nothing
        }
    });
    EventLog log;
    log.attach(*control);
    ASSERT_TRUE(runToCompletion(*control));
    drainEvents();
    EXPECT_EQ(log.count(QStringLiteral("complete")), 1);
    EXPECT_EQ(log.progressValues().back(), 40);
    EXPECT_EQ(control->Progress(), 40);
    EXPECT_EQ(control->frameBitmap(), frameAtStop);
    // Reveal from left at 40: 26 columns of the new image.
    EXPECT_TRUE(allPixels(frameAtStop, QRect(0, 0, 26, 48), qRgb(0, 0, 255)));
    // The remaining 64 - 26 = 38 columns still show the red old image.
    EXPECT_TRUE(allPixels(frameAtStop, QRect(26, 0, 38, 48), qRgb(255, 0, 0)));
}

// Setting Manual at progress 30 halts automatic stepping while the transition stays busy without
// completing. Clearing Manual resumes stepping from 30 to completion.
TEST_P(PicShowRun, ManualSwitchedOnWhileRunningKeepsTheTransitionUntilSwitchedOff)
{
    auto control = smallControl();
    control->setThreaded(GetParam());
    control->setStyle(118);
    control->setStep(10);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    QSignalSpy completed(control.get(), &TCustomPicShow::OnComplete);
    // The connection handle is kept so the handler can be removed before stepping resumes.
    QMetaObject::Connection handoff =
        QObject::connect(control.get(), &TCustomPicShow::OnProgress, [&](TCustomPicShow* c) {
            if (c->Progress() == 30)
                static_cast<TPicShow*>(c)->setManual(true);
        });
    QSignalSpy progress(control.get(), &TCustomPicShow::OnProgress);
    control->Execute();
    // Ends once Manual is on, or when no OnProgress arrives within 20 seconds. When unthreaded,
    // Execute has already returned with Manual set, so the loop exits at once.
    while (!control->Manual() && progress.wait(20000)) {
    }
    // The stepping ended at 30; whichever way it ran, the transition stays running by hand.
    drainEvents();
    EXPECT_TRUE(control->Busy());
    EXPECT_EQ(control->Progress(), 30);
    EXPECT_EQ(completed.count(), 0);

    QObject::disconnect(handoff);
    control->setManual(false); // back to automatic stepping from 30
    // The run may already be over when setManual returns, so the wait only happens while the
    // control is still busy.
    if (control->Busy()) {
        ASSERT_TRUE(completed.wait(20000));
    }
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(control->Progress(), 100);
    EXPECT_TRUE(allPixels(control->frameBitmap(), qRgb(0, 0, 255)));
}

// Names the instances "Threaded" and "Unthreaded" in test output instead of by their boolean
// value.
INSTANTIATE_TEST_SUITE_P(ThreadedAndNot, PicShowRun, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Threaded" : "Unthreaded";
                         });

// In Manual mode progress moves only through setProgress. Values above 100 are taken as 100, going
// back redraws, the run stays busy until Stop logs "complete", and setProgress is ignored once
// idle.
TEST(PicShowManual, StaysBusyAtHundredUntilStop)
{
    auto control = smallControl();
    control->setManual(true);
    control->setThreaded(true); // has no effect on a transition driven by hand
    control->setStyle(5);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    EventLog log;
    log.attach(*control);
    control->Execute();
    EXPECT_TRUE(control->Busy());
    EXPECT_EQ(control->Progress(), 0);
    control->Execute(); // ignored while busy
    control->setProgress(50);
    control->setProgress(150); // taken as 100
    drainEvents();
    EXPECT_TRUE(control->Busy());
    EXPECT_EQ(control->Progress(), 100);
    EXPECT_TRUE(allPixels(control->frameBitmap(), qRgb(0, 0, 255)));
    control->setProgress(20); // going back is allowed
    // At 20 the reveal from the left covers 64*20/100 = 12.8, rounded to 13 columns, so columns
    // 13..63 are red again.
    EXPECT_TRUE(allPixels(control->frameBitmap(), QRect(13, 0, 51, 48), qRgb(255, 0, 0)));
    EXPECT_EQ(log.events, (std::vector<QString>{
                              QStringLiteral("start"), QStringLiteral("progress 50"),
                              QStringLiteral("progress 100"), QStringLiteral("progress 20")}));
    control->Stop();
    EXPECT_FALSE(control->Busy());
    EXPECT_EQ(log.events.back(), QStringLiteral("complete"));
    EXPECT_EQ(log.count(QStringLiteral("complete")), 1);
    control->setProgress(60); // idle: nothing happens
    EXPECT_EQ(control->Progress(), 20);
}

// Switching Manual while idle resets Progress to the starting value for the current direction: 0
// forward, 100 with Reverse.
TEST(PicShowManual, SwitchingManualWhileIdleResetsTheProgress)
{
    auto control = smallControl();
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    ASSERT_TRUE(runToCompletion(*control));
    EXPECT_EQ(control->Progress(), 100);
    control->setManual(true);
    EXPECT_EQ(control->Progress(), 0);
    control->setReverse(true);
    control->setManual(false);
    EXPECT_EQ(control->Progress(), 100);
}

// Without a picture, Execute emits nothing, stays idle and builds no frame.
TEST(PicShowExecute, IgnoredWithoutAPicture)
{
    auto control = smallControl();
    EventLog log;
    log.attach(*control);
    control->Execute();
    EXPECT_FALSE(control->Busy());
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(control->frameBitmap().isNull());
}

// Style 0 jumps straight to the end whatever the step: forward it logs only 100, and reversed it
// logs 100 then 0.
TEST(PicShowExecute, StyleZeroCutsToTheEndInBothDirections)
{
    auto control = smallControl();
    control->setStep(1);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    EventLog log;
    log.attach(*control);
    ASSERT_TRUE(runToCompletion(*control));
    EXPECT_EQ(log.progressValues(), (std::vector<int>{100}));
    EXPECT_TRUE(allPixels(control->frameBitmap(), qRgb(0, 0, 255)));

    control->setReverse(true);
    control->setPicture(solidImage(QSize(64, 48), Qt::green));
    log.events.clear();
    ASSERT_TRUE(runToCompletion(*control));
    EXPECT_EQ(log.progressValues(), (std::vector<int>{100, 0}));
    EXPECT_TRUE(allPixels(control->frameBitmap(), qRgb(0, 0, 255)));
}

// The style-0 cut keeps the pixel that OnAfterNewFrame painted at (3,2) in the final frame, while
// its neighbour shows the picture. This holds for several steps or a single one, and again on the
// next run.
TEST(PicShowExecute, StyleZeroCutKeepsWhatOnAfterNewFrameDrew)
{
    for (int step : {4, 100}) {
        SCOPED_TRACE(step);
        auto control = smallControl();
        control->setStep(step);
        control->setPicture(solidImage(QSize(64, 48), Qt::blue));
        control->OnAfterNewFrame = [](TCustomPicShow*, const QImage&, QImage& screen) {
            screen.setPixel(3, 2, qRgb(255, 255, 0));
        };
        ASSERT_TRUE(runToCompletion(*control));
        EXPECT_EQ(control->frameBitmap().pixel(3, 2), qRgb(255, 255, 0));
        EXPECT_EQ(control->frameBitmap().pixel(4, 2), qRgb(0, 0, 255));

        // The next run cuts already at its start frame (the progress goes back to 0).
        control->setPicture(solidImage(QSize(64, 48), Qt::green));
        ASSERT_TRUE(runToCompletion(*control));
        EXPECT_EQ(control->frameBitmap().pixel(3, 2), qRgb(255, 255, 0));
        EXPECT_EQ(control->frameBitmap().pixel(4, 2), qRgb(0, 255, 0));
    }
}

// An Error thrown from OnBeforeNewFrame at progress 12 propagates out of Execute and leaves the
// control idle without "complete". Once the handler is removed, a new run completes normally.
TEST(PicShowExecute, AFailingFrameEndsTheTransitionWithoutOnComplete)
{
    auto control = smallControl();
    control->setStyle(5);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    control->OnBeforeNewFrame = [](TCustomPicShow* sender, const QImage&, QImage&) {
        if (sender->Progress() == 12)
            throw Error(QStringLiteral("Cannot draw frame"));
    };
    EventLog log;
    log.attach(*control);
    EXPECT_THROW(control->Execute(), Error);
    EXPECT_FALSE(control->Busy());
    EXPECT_EQ(log.count(QStringLiteral("complete")), 0);

    control->OnBeforeNewFrame = nullptr;
    EXPECT_TRUE(runToCompletion(*control));
}

// Even a 0x0 control with zero delay runs through its events from "start" to "complete".
TEST(PicShowExecute, AnEmptyControlStillRunsItsEvents)
{
    TPicShow control;
    control.resize(0, 0);
    control.setDelay(0);
    control.setPicture(solidImage(QSize(8, 8), Qt::blue));
    EventLog log;
    log.attach(control);
    ASSERT_TRUE(runToCompletion(control));
    EXPECT_EQ(log.events.front(), QStringLiteral("start"));
    EXPECT_EQ(log.events.back(), QStringLiteral("complete"));
}

// Destruction while running: no crash, no event after destruction.
TEST(PicShowDestruction, WhileAThreadedRunIsGoing)
{
    // release() hands ownership to the test so it can delete the control mid-run; the QPointer
    // turns null once it is gone.
    QPointer<TPicShow> control = smallControl().release();
    control->setThreaded(true);
    control->setDelay(5);
    control->setStep(1);
    control->setStyle(127);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    QObject receiver;
    int completes = 0;
    int progresses = 0;
    // Both handlers use receiver as context and only count calls, so the counts show whether the
    // control sent anything after deletion.
    QObject::connect(control, &TCustomPicShow::OnComplete, &receiver, [&] { ++completes; });
    QObject::connect(control, &TCustomPicShow::OnProgress, &receiver, [&] { ++progresses; });
    QSignalSpy progress(control.data(), &TCustomPicShow::OnProgress);
    control->Execute();
    // Waits for the first progress, so that the deletion below happens while the threaded run is
    // busy.
    ASSERT_TRUE(progress.wait(20000));
    ASSERT_TRUE(control->Busy());
    // Deleted while Busy. Draining events afterwards would deliver any queued OnProgress or
    // OnComplete, and the counts must not change.
    delete control.data();
    const int progressesAtDestruction = progresses;
    drainEvents();
    EXPECT_TRUE(control.isNull());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(progresses, progressesAtDestruction);
}

TEST(PicShowDestruction, FromAnEventHandledDuringAnUnthreadedRun)
{
    // Deleted while the loop handles the pending events of a frame, or (timer 1 ms, frame
    // 30 ms) while it waits out the rest of the frame.
    struct Case {
        int delay;
        int timer;
    } cases[] = {{0, 0}, {5, 0}, {30, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " " << c.timer);
        QPointer<TPicShow> control = smallControl().release();
        control->setDelay(c.delay);
        control->setStep(2);
        control->setStyle(65);
        control->setPicture(solidImage(QSize(64, 48), Qt::blue));
        QObject receiver;
        int completes = 0;
        int progressesAfter = 0;
        bool destroyed = false;
        QObject::connect(control, &TCustomPicShow::OnComplete, &receiver, [&] { ++completes; });
        QObject::connect(control, &TCustomPicShow::OnProgress, &receiver,
                         [&](TCustomPicShow* sender) {
                             if (destroyed)
                                 ++progressesAfter;
                             // At progress 20 the deletion is scheduled through a receiver-bound
                             // single-shot timer, so it happens later, during Execute's own event
                             // handling, not inside the signal.
                             if (sender->Progress() == 20)
                                 // As a window closing meanwhile would: deleted between frames.
                                 QTimer::singleShot(c.timer, &receiver, [&] {
                                     delete control.data();
                                     destroyed = true;
                                 });
                         });
        control->Execute(); // returns once the control has gone
        drainEvents();
        EXPECT_TRUE(destroyed);
        EXPECT_TRUE(control.isNull());
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(progressesAfter, 0);
    }
}

// Destroying a control during a hand-driven transition emits no OnComplete.
TEST(PicShowDestruction, WhileRunningByHand)
{
    auto control = smallControl();
    control->setManual(true);
    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    int completes = 0;
    QObject receiver;
    QObject::connect(control.get(), &TCustomPicShow::OnComplete, &receiver, [&] { ++completes; });
    control->Execute();
    control->setProgress(50);
    ASSERT_TRUE(control->Busy());
    // Deletes the control while it is still busy at progress 50.
    control.reset();
    EXPECT_EQ(completes, 0);
}
