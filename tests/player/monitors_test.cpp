// A built screen saver full screen on a private X server with three monitors (RandR 1.5, as a
// desktop with several monitors on one X screen has them): the show on the primary one, black
// over the others, and input on a black one ends the show.
#include "tests/player/x11player.h"

namespace gf::test
{
namespace
{

using MonitorsTest = X11PlayerTest;

TEST_F(MonitorsTest, TheOtherMonitorsGoBlackAndInputThereEndsTheShow)
{
    PrivateDisplay display(QSize(1920, 600));
    GF_NEEDS_DISPLAY(display);
    // The primary monitor is the middle one: not the first, with a black one on each side.
    const QRect left(0, 0, 480, 360);
    const QRect primary(480, 0, 800, 600);
    const QRect right(1280, 0, 640, 480);
    QString error;
    ASSERT_TRUE(display.setMonitors(
        {{"LEFT", left, false}, {"MIDDLE", primary, true}, {"RIGHT", right, false}}, &error))
        << error.toStdString();
    const QString scr = redShow(120);

    struct Case {
        const char* name;
        QRect monitor;
        bool key; // a key pressed there; else the mouse moved onto it
    };
    const Case cases[] = {
        {"a key on the left monitor", left, true},
        {"the mouse moving onto the right monitor", right, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess player;
        start(player, scr, {"/s"}, display.environment());

        // Three windows, each exactly over its monitor: the show on the primary one, black
        // over the others.
        const std::vector<QRect> expected = {left, primary, right};
        ASSERT_TRUE(pollUntil(
            [&] { return geometries(display, display.viewableTopLevels()) == expected; }, player))
            << describe(geometries(display, display.viewableTopLevels())) << stop(player);
        ASSERT_TRUE(pollUntil(
            [&] { return sameColour(display.pixel(display.root(), primary.center()), kScene); },
            player))
            << stop(player);
        EXPECT_TRUE(allOf(display.grab(display.root(), left), Qt::black));
        EXPECT_TRUE(allOf(display.grab(display.root(), right), Qt::black));

        xcb_window_t cover = XCB_NONE;
        for (xcb_window_t w : display.viewableTopLevels())
            if (display.geometry(w) == c.monitor)
                cover = w;
        ASSERT_NE(cover, xcb_window_t(XCB_NONE));
        if (c.key) {
            display.pressKey(cover, kEscapeKey);
        } else {
            display.movePointer(cover, {c.monitor.width() / 2, c.monitor.height() / 2});
        }
        ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    }
}

} // namespace
} // namespace gf::test
