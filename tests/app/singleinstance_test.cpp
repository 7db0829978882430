/*
 * Checks how SingleInstance decides at start whether a process is the first instance for a runtime
 * folder or hands its path to the running one. A first instance answers later starts only while
 * its thread serves events, and it then raises activateRequested, plus openRequested when a path
 * came along. So each test that expects a hand-over keeps the first instance's thread processing
 * events while the second start runs, either on another thread or in another process. Other cases
 * cover a lock and socket left by an ended process, a live holder whose socket never answers, and
 * two starts at once.
 */
#include "app/singleinstance.h"
#include "tests/support/testfolders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using gf::SingleInstance;

namespace
{

// Runs fn on its own thread while this thread keeps serving events, and returns its result.
SingleInstance::Role startOnOtherThread(const QString& runtime, const QString& path)
{
    // Written by the thread and read after it finishes, so it is an atomic int that is cast back
    // to Role at the end.
    std::atomic<int> role{-1};
    // The lambda captures runtime, path and role by reference; all three outlive the thread
    // because the function waits for it before returning.
    QThread* t = QThread::create([&]() {
        SingleInstance second(runtime);
        role = int(second.start(path, 5000));
    });
    t->start();
    // This thread keeps serving events in 20 ms slices for up to 15 s, since a first instance
    // living here answers only then; the second start itself gives up after 5000 ms.
    QDeadlineTimer deadline(15000);
    while (!t->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // wait() runs even when the deadline has passed, so the thread is never deleted while still
    // running.
    t->wait();
    delete t;
    return SingleInstance::Role(role.load());
}

void processEventsFor(int rounds)
{
    // Five rounds of at most 5 ms each let queued signals from the hand-over arrive before the
    // spies are checked.
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

class SingleInstanceTest : public gf::test::FoldersTest
{
protected:
    // Every instance in a test uses this same folder, so they compete for the same lock and
    // socket.
    QString runtime() { return gf::folders().runtime; }
};

TEST_F(SingleInstanceTest, SecondStartHandsItsPathOverAndEnds)
{
    SingleInstance first(runtime());
    ASSERT_EQ(first.start(QString()), SingleInstance::Role::First);
    QSignalSpy front(&first, &SingleInstance::activateRequested);
    QSignalSpy open(&first, &SingleInstance::openRequested);

    // The hand-over must keep the path exactly, spaces included, and also bring the window to the
    // front once.
    EXPECT_EQ(startOnOtherThread(runtime(), "/home/u/My Shows/beach.sca"),
              SingleInstance::Role::Handed);
    processEventsFor(5);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), "/home/u/My Shows/beach.sca");
    EXPECT_EQ(front.count(), 1);

    // Without a path the running window only comes to the front.
    EXPECT_EQ(startOnOtherThread(runtime(), QString()), SingleInstance::Role::Handed);
    processEventsFor(5);
    EXPECT_EQ(front.count(), 2);
    EXPECT_EQ(open.count(), 1);
}

TEST_F(SingleInstanceTest, StaleLockAndSocketOfACrashedInstanceDoNotBlock)
{
    // A lock naming a process that has ended, and a socket file nobody listens on.
    QProcess gone;
    gone.start("true");
    ASSERT_TRUE(gone.waitForFinished());
    // The pid of a process that has already ended; if it reads as 0, 999999 is used instead.
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    QFile lock(runtime() + "Ambervane.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Three lines: the pid, a program name and this machine's host name, so the lock looks like
    // one left on this host by an ended process.
    lock.write(QByteArray::number(deadPid) + "\nglimmerfold\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    // An empty regular file at the socket path, which nothing listens on.
    QFile socket(runtime() + "Ambervane.socket");
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstance first(runtime());
    // Despite both leftovers, the start must still become First within 3000 ms.
    EXPECT_EQ(first.start(QString(), 3000), SingleInstance::Role::First);
}

TEST_F(SingleInstanceTest, ALockHeldByALiveInstanceThatNeverAnswersEndsTheStartInFailure)
{
    // A live process holds the lock, and the socket accepts but never answers: the start gives
    // up when its time is over instead of waiting for ever or taking the lock over.
    QProcess holder;
    holder.start("sleep", {"60"});
    ASSERT_TRUE(holder.waitForStarted());
    QFile lock(runtime() + "Ambervane.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The same three-line layout, but naming the sleeping process, which is still alive.
    lock.write(QByteArray::number(holder.processId()) + "\nsleep\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QLocalServer deaf; // this thread serves no events while the start runs
    ASSERT_TRUE(deaf.listen(runtime() + "Ambervane.socket"));

    SingleInstance second(runtime());
    EXPECT_EQ(second.start("/p/x.sca", 1500), SingleInstance::Role::Failed);
    // The lock file is still there, so the start did not take over a lock whose holder lives.
    EXPECT_TRUE(QFile::exists(runtime() + "Ambervane.lock"));
    // Kills the holder so it does not outlive the test for its 60 s sleep.
    holder.kill();
    holder.waitForFinished();
}

TEST_F(SingleInstanceTest, TwoStartsAtOnceMakeOneFirst)
{
    std::atomic<int> firsts{0};
    std::atomic<int> handed{0};
    // Lets the First thread stop serving once the other start has been handed over.
    std::atomic<bool> done{false};
    auto run = [&]() {
        SingleInstance me(runtime());
        SingleInstance::Role r = me.start(QString(), 8000);
        if (r == SingleInstance::Role::First) {
            ++firsts;
            // Serve the other start until it is over.
            QDeadlineTimer deadline(10000);
            // The First thread serves its own events so it can answer the other start, stopping
            // when done is set or after 10 s.
            while (!done && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } else if (r == SingleInstance::Role::Handed) {
            ++handed;
            done = true;
        }
    };
    QThread* a = QThread::create(run);
    QThread* b = QThread::create(run);
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;
    // Exactly one First and one Handed; a Failed result on either thread would leave a count
    // short.
    EXPECT_EQ(firsts.load(), 1);
    EXPECT_EQ(handed.load(), 1);
}

TEST_F(SingleInstanceTest, TheProgramAsSecondInstanceHandsAnAbsolutePathAndEnds)
{
    SingleInstance first(runtime());
    ASSERT_EQ(first.start(QString()), SingleInstance::Role::First);
    QSignalSpy open(&first, &SingleInstance::openRequested);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child shares this test's runtime folder and runs offscreen without a display; its
    // argument is relative to dirs.root().
    env.insert("XDG_RUNTIME_DIR", QDir(runtime()).absolutePath());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(dirs.root());
    second.start(GLIMMERFOLD_BIN, {"show.sca"});
    ASSERT_TRUE(second.waitForStarted());
    QDeadlineTimer deadline(20000);
    // Events are served while waiting so the first instance can answer; after 20 s the child is
    // killed and the test fails.
    while (second.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (second.state() != QProcess::NotRunning) {
        second.kill();
        second.waitForFinished();
        FAIL() << "the second start did not end";
    }
    EXPECT_EQ(second.exitCode(), 0);
    processEventsFor(5);
    ASSERT_EQ(open.count(), 1);
    // The relative show.sca must arrive resolved against the child's working folder.
    EXPECT_EQ(open.at(0).at(0).toString(), QDir(dirs.root()).absoluteFilePath("show.sca"));
}
