// A built screen saver drawing inside a window another program made, on a private X server:
// the display settings' little monitor (" /p ID") and the window xscreensaver hands a hack
// ("-window-id ID", or "-root" with XSCREENSAVER_WINDOW).
#include "tests/player/x11player.h"

namespace gf::test
{
namespace
{

using EmbeddingTest = X11PlayerTest;

TEST_F(EmbeddingTest, DrawsInsideTheHostFollowsItsSizeIgnoresInputAndEndsWithIt)
{
    PrivateDisplay display;
    GF_NEEDS_DISPLAY(display);
    const QString scr = redShow(120);

    struct Case {
        const char* name;
        QStringList args; // "ID" stands for the host window's id
        bool idInEnvironment;
        // What the player draws where the host has grown: the preview picture is stretched
        // over the whole window, and the show brings its scene back at the new size.
        QColor grown;
    };
    const Case cases[] = {
        {"/p ID", {"/p", "ID"}, false, kScene},
        {"-window-id ID", {"-window-id", "ID"}, false, kScene},
        {"-root with XSCREENSAVER_WINDOW", {"-root"}, true, kScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize first(320, 240);
        const xcb_window_t host = display.createWindow(QRect(QPoint(40, 30), first), kHost.rgb());
        QStringList args = c.args;
        args.replaceInStrings("ID", QString::number(host));
        QProcessEnvironment env = display.environment();
        if (c.idInEnvironment)
            env.insert("XSCREENSAVER_WINDOW", "0x" + QString::number(host, 16));
        QProcess player;
        start(player, scr, args, env);

        // The player's window becomes a child of the host, filling it, and shows the picture.
        xcb_window_t child = XCB_NONE;
        const bool inside = pollUntil(
            [&] {
                for (xcb_window_t w : display.children(host))
                    if (display.geometry(w) == QRect(QPoint(0, 0), first))
                        child = w;
                return child != XCB_NONE;
            },
            player);
        ASSERT_TRUE(inside) << describe(geometries(display, display.children(host)))
                            << stop(player);
        ASSERT_TRUE(pollUntil(
            [&] {
                return sameColour(display.pixel(host, {160, 120}), kScene);
            },
            player))
            << stop(player);
        EXPECT_TRUE(sameColour(display.pixel(host, {5, 5}), kScene));

        // Keys and the mouse inside the host belong to the desktop's dialog: the show goes on.
        display.movePointer(child, {10, 10});
        display.movePointer(child, {200, 150});
        display.pressKey(child, kEscapeKey);

        // The player follows the host's size (by then it has also had the input above).
        for (const QSize size : {QSize(480, 360), QSize(400, 300)}) {
            display.resizeWindow(host, size);
            ASSERT_TRUE(pollUntil(
                [&] {
                    return display.geometry(child) == QRect(QPoint(0, 0), size) &&
                           !sameColour(display.pixel(host, {size.width() - 5, size.height() - 5}),
                                       kHost);
                },
                player))
                << size.width() << "x" << size.height() << " " << stop(player);
        }
        EXPECT_EQ(player.state(), QProcess::Running);
        // Beyond the first 320 x 240 (the show's scene comes again with a transition).
        const bool grown = pollUntil(
            [&] {
                return sameColour(display.pixel(host, {360, 270}), c.grown);
            },
            player);
        EXPECT_TRUE(grown) << display.pixel(host, {360, 270}).name().toStdString();

        // The host goes, and the player ends on its own, cleanly.
        display.destroyWindow(host);
        ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    }
}

} // namespace
} // namespace gf::test
