// A built screen saver full screen on a private X server with two or three monitors (RandR 1.5,
// as a desktop with several monitors on one X screen has them): by default the show on the
// primary one, black over the others, and input on a black one ends the show; the monitors
// setting's other choices, each seen on the screen.
#include "tests/player/x11player.h"

#include <QPainter>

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

// The colours of the scenes below: the first red on its left half and yellow on its right.
const QColor kLeftHalf = QColor(Qt::red);
const QColor kRightHalf = QColor(Qt::yellow);
const QColor kSecond = QColor(Qt::blue);
const QColor kThird = QColor(Qt::magenta);

class MonitorChoicesTest : public X11PlayerTest
{
protected:
    // Three scenes told apart by colour, in the project's order, each cut in, stretched over
    // its show and on screen for two minutes, over a black background; `choice` is what the
    // monitors show.
    QString threeScenes(int choice)
    {
        using namespace gf::ini;
        QImage split(120, 90, QImage::Format_RGB32);
        split.fill(kRightHalf);
        QPainter(&split).fillRect(0, 0, 60, 90, kLeftHalf);
        const QColor plain[] = {kSecond, kThird};
        std::vector<QImage> images{split};
        for (const QColor& c : plain) {
            QImage image(120, 90, QImage::Format_RGB32);
            image.fill(c);
            images.push_back(image);
        }
        for (int n = 0; n < 3; ++n) {
            const QString picture = dirs.path(QStringLiteral("media/scene%1.bmp").arg(n));
            EXPECT_TRUE(images[std::size_t(n)].save(picture, "BMP"));
            addScene(n, picture, QString(), 3);
        }
        IniStore p = project();
        for (int n = 0; n < 3; ++n) {
            p.writeInteger(section::Pictures, sceneKey(n, SceneKey::TransitionMode), -2);
            p.writeInteger(section::Pictures, sceneKey(n, SceneKey::Size), 2);
            p.writeInteger(section::Pictures, sceneKey(n, SceneKey::SceneDuration), 120);
            p.writeBool(section::Pictures, sceneKey(n, SceneKey::ShowCaption), false);
        }
        p.writeBool(section::Picture, key::ShowImageRandomly, false);
        p.writeInteger(section::Picture, key::Monitors, choice);
        p.writeInteger(section::Background, key::BackgroundColor, 0);
        BuildRequest r = request(dirs.path(QStringLiteral("out/monitors%1.scr").arg(choice)));
        r.playerStubFile = QStringLiteral(GF_PLAYER_STUB);
        return buildOutput(r, progress);
    }
};

struct Desk {
    const char* name;
    QSize screen;
    std::vector<PrivateDisplay::Monitor> monitors;
    QPoint gap; // a point of the screen on no monitor
};

// What a point of monitor `m` shows, for each choice: the first scene over the primary monitor,
// over each monitor, or across the box of them all; or another scene on each other monitor.
QColor expectedAt(const Desk& desk, std::size_t m, QPoint at, int choice)
{
    const PrivateDisplay::Monitor& monitor = desk.monitors[m];
    auto halfOf = [&](const QRect& r) { return at.x() < r.center().x() ? kLeftHalf : kRightHalf; };
    switch (choice) {
    case 0:
        return monitor.primary ? halfOf(monitor.geometry) : QColor(Qt::black);
    case 1:
        return halfOf(monitor.geometry);
    case 2: {
        if (monitor.primary)
            return halfOf(monitor.geometry);
        // The others in their order after the primary one, each with the next scene.
        int before = 0;
        for (std::size_t i = 0; i < m; ++i)
            before += desk.monitors[i].primary ? 0 : 1;
        return before == 0 ? kSecond : kThird;
    }
    default: {
        QRect all;
        for (const PrivateDisplay::Monitor& each : desk.monitors)
            all = all.united(each.geometry);
        return halfOf(all);
    }
    }
}

TEST_F(MonitorChoicesTest, EachChoiceShowsWhatItSaysOnTwoAndThreeMonitors)
{
    const Desk desks[] = {
        {"two monitors",
         QSize(1440, 600),
         {{"MAIN", QRect(0, 0, 800, 600), true}, {"SIDE", QRect(800, 0, 640, 480), false}},
         QPoint(1100, 560)},
        {"three monitors",
         QSize(1920, 600),
         {{"LEFT", QRect(0, 0, 480, 360), false},
          {"MIDDLE", QRect(480, 0, 800, 600), true},
          {"RIGHT", QRect(1280, 0, 640, 480), false}},
         QPoint(200, 500)},
    };
    const char* choices[] = {"the primary monitor only", "the same show on every monitor",
                             "each monitor its own order", "one picture across all monitors"};
    for (const Desk& desk : desks) {
        PrivateDisplay display(desk.screen);
        GF_NEEDS_DISPLAY(display);
        QString error;
        ASSERT_TRUE(display.setMonitors(desk.monitors, &error)) << error.toStdString();
        for (int choice = 0; choice < 4; ++choice) {
            SCOPED_TRACE(std::string(desk.name) + ", " + choices[choice]);
            const QString scr = threeScenes(choice);
            QProcess player;
            start(player, scr, {"/s"}, display.environment());

            // Every monitor's quarter and three quarters across, half way down.
            struct Probe {
                QPoint at;
                QColor colour;
            };
            std::vector<Probe> probes;
            for (std::size_t m = 0; m < desk.monitors.size(); ++m) {
                const QRect& r = desk.monitors[m].geometry;
                for (const int x : {r.left() + r.width() / 4, r.left() + r.width() * 3 / 4}) {
                    const QPoint at(x, r.top() + r.height() / 2);
                    probes.push_back({at, expectedAt(desk, m, at, choice)});
                }
            }
            auto allShown = [&] {
                for (const Probe& p : probes) {
                    if (!sameColour(display.pixel(display.root(), p.at), p.colour))
                        return false;
                }
                return true;
            };
            ASSERT_TRUE(pollUntil(allShown, player)) << stop(player);
            // Across all monitors, the part of the box that no monitor shows is not drawn.
            const QColor gap = display.pixel(display.root(), desk.gap);
            EXPECT_FALSE(sameColour(gap, kLeftHalf) || sameColour(gap, kRightHalf));

            // A key on the last monitor (never the primary one here), or the mouse moving onto
            // it, ends the show.
            xcb_window_t last = XCB_NONE;
            for (xcb_window_t w : display.viewableTopLevels())
                if (display.geometry(w) == desk.monitors.back().geometry)
                    last = w;
            ASSERT_NE(last, xcb_window_t(XCB_NONE));
            if (choice % 2)
                display.pressKey(last, kEscapeKey);
            else
                display.movePointer(last, {20 + 40 * choice, 20}); // not where it was
            ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
            EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
        }
    }
}

// Inside a desktop's window (xscreensaver's -window-id) the show stays one, in that window,
// whatever the monitors setting says.
TEST_F(MonitorChoicesTest, InsideADesktopsWindowEveryChoiceIsOneShow)
{
    PrivateDisplay display(QSize(1440, 600));
    GF_NEEDS_DISPLAY(display);
    QString error;
    ASSERT_TRUE(display.setMonitors(
        {{"MAIN", QRect(0, 0, 800, 600), true}, {"SIDE", QRect(800, 0, 640, 480), false}}, &error))
        << error.toStdString();
    for (const int choice : {1, 2, 3}) {
        SCOPED_TRACE(choice);
        const QString scr = threeScenes(choice);
        const xcb_window_t host = display.createWindow(QRect(40, 30, 320, 240), kHost.rgb());
        QProcess player;
        start(player, scr, {"-window-id", QString::number(host)}, display.environment());
        ASSERT_TRUE(pollUntil(
            [&] {
                return sameColour(display.pixel(host, {80, 120}), kLeftHalf) &&
                       sameColour(display.pixel(host, {240, 120}), kRightHalf);
            },
            player))
            << stop(player);
        EXPECT_EQ(display.viewableTopLevels(), std::vector<xcb_window_t>{host});
        EXPECT_EQ(display.children(host).size(), 1u);
        display.destroyWindow(host);
        ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
        EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    }
}

} // namespace
} // namespace gf::test
