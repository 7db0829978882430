// A built screen saver's settings window, started as desktops start it (no argument, or "/c")
// on a private X server: it tells the window manager its process, shows the screen saver where
// a readme would stand when there is none, and ends cleanly when the desktop stops it.
#include "tests/player/x11player.h"

namespace gf::test
{
namespace
{

using SettingsProgramTest = X11PlayerTest;

// The window's _NET_WM_PID, 0 when it has none.
std::uint32_t processOf(const PrivateDisplay& display, xcb_window_t window)
{
    xcb_connection_t* c = display.connection();
    const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return 0;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::free(atom);
    std::uint32_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

TEST_F(SettingsProgramTest, NamesItsProcessShowsTheScreenSaverAndEndsOnTheStopSignal)
{
    PrivateDisplay display;
    GF_NEEDS_DISPLAY(display);
    const QString scr = redShow(120); // a red scene over green, and no readme
    const QStringList starts[] = {{}, {"/c"}};
    for (const QStringList& args : starts) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess player;
        start(player, scr, args, display.environment());
        xcb_window_t window = XCB_NONE;
        ASSERT_TRUE(pollUntil(
            [&] {
                const std::vector<xcb_window_t> shown = display.viewableTopLevels();
                window = shown.size() == 1 ? shown[0] : XCB_NONE;
                return window != XCB_NONE;
            },
            player))
            << stop(player);
        EXPECT_EQ(qint64(processOf(display, window)), player.processId());

        // Across the middle of the window, the readme's empty field shows the scene fitted over
        // the background, as the display settings' monitor would.
        const QRect area = display.geometry(window);
        int red = 0;
        int green = 0;
        ASSERT_TRUE(pollUntil(
            [&] {
                const QImage row =
                    display.grab(window, QRect(0, area.height() / 2, area.width(), 1));
                red = green = 0;
                for (int x = 0; x < row.width(); ++x) {
                    red += sameColour(row.pixelColor(x, 0), kScene);
                    green += sameColour(row.pixelColor(x, 0), kBackground);
                }
                return red > area.width() / 2;
            },
            player))
            << "red " << red << " of " << area.width() << "; " << stop(player);
        EXPECT_GT(green, 0);

        // The desktop stops it as it stops a show: a clean end.
        player.terminate();
        ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0);
        EXPECT_EQ(player.readAllStandardError().toStdString(), "");
    }
}

} // namespace
} // namespace gf::test
