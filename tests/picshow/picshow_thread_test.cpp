#include "picshow/animatethread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gf;

namespace
{

// Handles events until `done` is true or a generous time has passed.
bool waitUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(1);
    limit.start(20000);
    if (!done())
        loop.exec();
    return done();
}

} // namespace

TEST(AnimateThread, StepsRunOnTheUserInterfaceThreadUntilTheEnd)
{
    QObject context;
    int steps = 0;
    bool allOnUiThread = true;
    int ended = 0;
    TAnimateThread thread(
        &context,
        [&] {
            allOnUiThread = allOnUiThread && QThread::currentThread() == context.thread();
            ++steps;
            return AnimateStep{steps == 5, 0};
        },
        [&] {
            allOnUiThread = allOnUiThread && QThread::currentThread() == context.thread();
            ++ended;
        });
    thread.start();
    ASSERT_TRUE(waitUntil([&] { return ended == 1; }));
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(allOnUiThread);
    EXPECT_TRUE(thread.wait(20000));
}

TEST(AnimateThread, TerminateEndsAWaitingThreadWithoutHandlingEvents)
{
    QObject context;
    int steps = 0;
    int ended = 0;
    // A long frame time: the thread sleeps after the first step until it is terminated.
    TAnimateThread thread(
        &context,
        [&] {
            ++steps;
            return AnimateStep{false, 60000};
        },
        [&] { ++ended; });
    thread.start();
    ASSERT_TRUE(waitUntil([&] { return steps == 1; }));
    thread.Terminate();
    EXPECT_TRUE(thread.wait(20000));
    // The thread may also be waiting for a step that was never run: terminated, it ends too.
    TAnimateThread pending(
        &context,
        [&] {
            return ++steps, AnimateStep{false, 0};
        },
        [&] { ++ended; });
    pending.start();
    pending.Terminate();
    EXPECT_TRUE(pending.wait(20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(pending.Terminated());
}

TEST(AnimateThread, AStepMayTerminateItsOwnThread)
{
    QObject context;
    TAnimateThread* self = nullptr;
    int steps = 0;
    int ended = 0;
    TAnimateThread thread(
        &context,
        [&] {
            if (++steps == 3) {
                self->Terminate();
                self->wait(); // the thread does not wait for this step once terminated
            }
            return AnimateStep{false, 0};
        },
        [&] { ++ended; });
    self = &thread;
    thread.start();
    ASSERT_TRUE(waitUntil([&] { return thread.isFinished(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(ended, 0);
}
