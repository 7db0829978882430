#pragma once

// A built screen saver run as its own program on a private X server: one red scene over a
// green background, started with the arguments a desktop gives it.
#include "output/buildroutine.h"
#include "project/projectkeys.h"
#include "tests/output/buildfixture.h"
#include "tests/support/privatedisplay.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <string>

namespace gf::test
{

// The colours of the show and of the windows a desktop makes for it.
inline const QColor kScene = QColor(Qt::red);
inline const QColor kBackground = QColor(Qt::green);
inline const QColor kHost = QColor(Qt::blue);
// The Escape key of Xvfb's keyboard (evdev key codes).
inline constexpr xcb_keycode_t kEscapeKey = 9;

class X11PlayerTest : public BuildFixture
{
protected:
    // One red scene, cut in stretched over the whole show, on screen for `seconds`; the
    // background is green and every input ends the show (the project's defaults).
    QString redShow(int seconds)
    {
        using namespace gf::ini;
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(kScene);
        const QString picture = dirs.path("media/red.bmp");
        EXPECT_TRUE(image.save(picture, "BMP"));
        addScene(0, picture);
        IniStore p = project();
        p.writeInteger(section::Pictures, sceneKey(0, SceneKey::TransitionMode), -2);
        p.writeInteger(section::Pictures, sceneKey(0, SceneKey::Size), 2);
        p.writeInteger(section::Pictures, sceneKey(0, SceneKey::SceneDuration), seconds);
        p.writeBool(section::Pictures, sceneKey(0, SceneKey::ShowCaption), false);
        p.writeInteger(section::Background, key::BackgroundColor, 0x00ff00);
        BuildRequest r = request(dirs.path("out/red.scr"));
        r.playerStubFile = QStringLiteral(GF_PLAYER_STUB);
        return buildOutput(r, progress);
    }

    // Starts the screen saver on the display with `env` (the display's environment, with
    // whatever the case adds).
    void start(QProcess& player, const QString& scr, const QStringList& args,
               QProcessEnvironment env)
    {
        env.insert("TMPDIR", dirs.path("childtmp"));
        QDir().mkpath(dirs.path("childtmp"));
        player.setProcessEnvironment(env);
        player.start(scr, args);
        ASSERT_TRUE(player.waitForStarted(10000)) << player.errorString().toStdString();
    }

    // Ends a player that a failed test left running, and says what it wrote to stderr.
    static std::string stop(QProcess& player)
    {
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished(10000);
        }
        return player.readAllStandardError().toStdString();
    }
};

inline bool sameColour(const QColor& a, const QColor& b)
{
    return a.isValid() && a.rgb() == b.rgb();
}

// Every pixel of the image is `colour`.
inline bool allOf(const QImage& image, const QColor& colour)
{
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour.rgb())
                return false;
    return true;
}

// The rectangles of the windows, in a fixed order for comparing.
inline std::vector<QRect> geometries(const PrivateDisplay& display,
                                     const std::vector<xcb_window_t>& windows)
{
    std::vector<QRect> rects;
    for (xcb_window_t w : windows)
        rects.push_back(display.geometry(w));
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::make_pair(a.x(), a.y()) < std::make_pair(b.x(), b.y());
    });
    return rects;
}

// "0,0 480x360; ..." for a failure's message.
inline std::string describe(const std::vector<QRect>& rects)
{
    std::string text;
    for (const QRect& r : rects)
        text += QStringLiteral("%1,%2 %3x%4; ")
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .toStdString();
    return text;
}

} // namespace gf::test

// Skips the test when no private X server can be had on this machine.
#define GF_NEEDS_DISPLAY(display)                                                                  \
    do {                                                                                           \
        if (!(display).running())                                                                  \
            GTEST_SKIP() << "no private X server: " << (display).why().toStdString();              \
    } while (0)
