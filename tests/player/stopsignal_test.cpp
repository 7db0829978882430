// A built screen saver that the desktop stops with SIGTERM, as xscreensaver and the session's
// screen savers do: --stats counts the scene on screen until that moment.
#include "tests/player/x11player.h"

#include "player/wakepipe.h"

#include <QRegularExpression>
#include <poll.h>

namespace gf::test
{
namespace
{

using StopSignalTest = X11PlayerTest;

TEST_F(StopSignalTest, StatsCountTheSceneOnScreenUntilTheDesktopEndsTheShow)
{
    PrivateDisplay display;
    GF_NEEDS_DISPLAY(display);
    const QString scr = redShow(120);

    struct Case {
        const char* name;
        bool inHost;
    };
    const Case cases[] = {{"full screen", false}, {"inside a host window", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xcb_window_t shownIn = display.root();
        QStringList args = {"/s", "--stats"};
        if (c.inHost) {
            shownIn = display.createWindow(QRect(10, 10, 320, 240), kHost.rgb());
            args = {"-window-id", QString::number(shownIn), "--stats"};
        }
        QProcess player;
        start(player, scr, args, display.environment());

        // The scene has been seen on screen at two looks a poll apart: it has stood there a
        // while when the desktop ends the show.
        int seen = 0;
        ASSERT_TRUE(pollUntil(
            [&] {
                if (sameColour(display.pixel(shownIn, {160, 120}), kScene))
                    ++seen;
                return seen >= 2;
            },
            player))
            << stop(player);
        player.terminate();
        ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0);

        const QStringList scenes = QString::fromUtf8(player.readAllStandardOutput())
                                       .split('\n', Qt::SkipEmptyParts)
                                       .filter(QRegularExpression("^Scene "));
        ASSERT_EQ(scenes.size(), 1) << scenes.join('\n').toStdString();
        const QRegularExpressionMatch held =
            QRegularExpression(
                R"(^Scene 0: on screen (\d+\.\d{3}) s after its transition of )"
                R"(\d+\.\d{3} s \(set: 120 s; frames that changed nothing: 0\) \(ended\)$)")
                .match(scenes[0]);
        ASSERT_TRUE(held.hasMatch()) << scenes[0].toStdString();
        EXPECT_GT(held.captured(1).toDouble(), 0.0) << scenes[0].toStdString();
        if (c.inHost)
            display.destroyWindow(shownIn);
    }
}

} // namespace
} // namespace gf::test

namespace gf
{
namespace
{

// The show's worker wakes the player's loop through a pipe: however often it wakes it before
// the loop looks, the loop finds one wake-up, and then none until the next.
TEST(WakePipeTest, WakeUpsWaitingAreTakenAtOnce)
{
    WakePipe pipe;
    ASSERT_GE(pipe.fileDescriptor(), 0);
    EXPECT_FALSE(pipe.drain());
    for (int i = 0; i < 100000; ++i) // more than a pipe holds: the writes never block
        pipe.wake();
    pollfd fd{pipe.fileDescriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&fd, 1, 0), 1);
    EXPECT_TRUE(pipe.drain());
    EXPECT_EQ(::poll(&fd, 1, 0), 0);
    EXPECT_FALSE(pipe.drain());
    pipe.wake();
    EXPECT_TRUE(pipe.drain());
}

} // namespace
} // namespace gf
