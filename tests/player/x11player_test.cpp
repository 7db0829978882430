// What the player without Qt does differently from the one before it, seen from outside on a
// private X server: a damaged picture is named by its scene and its type (a screen saver keeps
// no scene picture's file name), never by a temporary copy; a show
// without sound prints nothing, and a server without shared memory still gets every frame.
#include "output/bareplayer.h"
#include "project/workingfiles.h"
#include "tests/player/x11player.h"

#include <QFile>

namespace gf::test
{
namespace
{

using namespace gf::ini;
using X11PlayerProgramTest = X11PlayerTest;

TEST_F(X11PlayerProgramTest, ADamagedPictureIsNamedByItsSceneAndFileName)
{
    PrivateDisplay display;
    GF_NEEDS_DISPLAY(display);
    addScene(0, media("beach.jpg", "a JPEG"));
    BuildRequest r = request(dirs.path("out/damaged.scr"));
    r.playerStubFile = QStringLiteral(GF_PLAYER_STUB);
    const QString scr = buildOutput(r, progress);
    // The build takes only pictures that decode: the embedded one is damaged afterwards, in
    // place, as a bad disk or a bad copy would.
    {
        const qsizetype at = readFile(scr).indexOf(real("a JPEG"));
        ASSERT_GE(at, 0);
        QFile file(scr);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(at));
        file.write(QByteArray(real("a JPEG").size(), 'x'));
    }

    QProcess player;
    start(player, scr, {"/s"}, display.environment());
    ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
    EXPECT_EQ(player.exitCode(), 1);
    const QString err = QString::fromUtf8(player.readAllStandardError());
    EXPECT_TRUE(err.contains(scr + ": the picture of scene 1 (beach.jpg) cannot be shown. "))
        << err.toStdString();
    // Decoded as the JPEG its name says, so libjpeg's own words.
    EXPECT_TRUE(err.contains("Not a JPEG file")) << err.toStdString();
    EXPECT_TRUE(err.endsWith("No picture of this screen saver can be shown.\n"))
        << err.toStdString();
    // Never by a temporary copy's name.
    EXPECT_FALSE(err.contains("glimmerfold-player-")) << err.toStdString();
}

TEST_F(X11PlayerProgramTest, ASilentShowPrintsNothingWithSharedMemoryOrWithout)
{
    PrivateDisplay display;
    GF_NEEDS_DISPLAY(display);
    const QString scr = redShow(120);
    struct Case {
        const char* name;
        bool sharedMemory;
    };
    const Case cases[] = {{"MIT-SHM", true}, {"plain PutImage", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = display.environment();
        if (!c.sharedMemory)
            env.insert("GF_PLAYER_NO_SHM", "1");
        QProcess player;
        start(player, scr, {"/s"}, env);
        ASSERT_TRUE(pollUntil(
            [&] {
                return sameColour(display.pixel(display.root(), {20, 20}), kScene) &&
                       sameColour(display.pixel(display.root(), {600, 400}), kScene);
            },
            player))
            << stop(player);
        player.terminate();
        ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
        EXPECT_EQ(player.exitCode(), 0);
        EXPECT_EQ(player.readAllStandardError().toStdString(), "");
        EXPECT_EQ(player.readAllStandardOutput().toStdString(), "");
    }
}

TEST_F(X11PlayerProgramTest, TheBarePlayerShowsTheToolsWorkingProjectFromItsPaths)
{
    PrivateDisplay display;
    GF_NEEDS_DISPLAY(display);
    redShow(120); // the project, with its paths; the bare player carries none of it
    const QString bare = dirs.path("out/preview.scr");
    writeBarePlayer(QStringLiteral(GF_PLAYER_STUB), bare);
    // The tool's working project file, where the tool keeps it for a desktop that names a
    // runtime folder.
    const QString runtime = dirs.path("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime + "/glimmerfold"));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(
        QFile::copy(workingProjectFile(), runtime + "/glimmerfold/globalscreensaverini.ini"));

    QProcessEnvironment env = display.environment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    QProcess player;
    start(player, bare, {"/s"}, env);
    ASSERT_TRUE(pollUntil(
        [&] {
            return sameColour(display.pixel(display.root(), {400, 300}), kScene);
        },
        player))
        << stop(player);
    player.terminate();
    ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
}

TEST_F(X11PlayerProgramTest, OnALargeScreenAFadeAndAPivotEndOnTheirWholeScene)
{
    // Above 2560 x 1440 the frames of the fade and the pivots are drawn in turn into two
    // shared frames; the screen must still end on each scene, every pixel of it.
    PrivateDisplay display(QSize(2560, 1600));
    GF_NEEDS_DISPLAY(display);
    struct Scene {
        QColor colour;
        int transition;
        int seconds;
    };
    const Scene scenes[] = {{Qt::red, -2, 1}, {Qt::blue, 118, 3}, {Qt::yellow, 119, 120}};
    for (int n = 0; n < 3; ++n) {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(scenes[n].colour);
        const QString picture = dirs.path(QStringLiteral("media/scene%1.bmp").arg(n));
        ASSERT_TRUE(image.save(picture, "BMP"));
        addScene(n, picture);
    }
    IniStore p = project();
    for (int n = 0; n < 3; ++n) {
        p.writeInteger(section::Pictures, sceneKey(n, SceneKey::TransitionMode),
                       scenes[n].transition);
        p.writeInteger(section::Pictures, sceneKey(n, SceneKey::Size), 2);
        p.writeInteger(section::Pictures, sceneKey(n, SceneKey::SceneDuration), scenes[n].seconds);
        p.writeBool(section::Pictures, sceneKey(n, SceneKey::ShowCaption), false);
    }
    p.writeInteger(section::Background, key::BackgroundColor, 0x00ff00);
    p.writeBool(section::Picture, key::ShowImageRandomly, false);
    BuildRequest r = request(dirs.path("out/large.scr"));
    r.playerStubFile = QStringLiteral(GF_PLAYER_STUB);
    const QString scr = buildOutput(r, progress);

    QProcess player;
    start(player, scr, {"/s"}, display.environment());
    // A grid of points all of the scene's colour: a fade or a pivot on its way shows none of
    // them exactly. The whole screen is then looked at, while the scene holds still.
    // Once the show is on screen, nothing on the way is black: no frame is put before it is
    // drawn.
    int black = 0;
    auto everywhere = [&](const QColor& colour) {
        bool all = true;
        for (int y = 5; y < 1600; y += 199) {
            for (int x = 5; x < 2560; x += 317) {
                const QColor seen = display.pixel(display.root(), {x, y});
                black += sameColour(seen, Qt::black);
                all = all && sameColour(seen, colour);
            }
        }
        return all;
    };
    ASSERT_TRUE(pollUntil([&] { return everywhere(Qt::red); }, player, 60000, 20)) << stop(player);
    black = 0;
    for (const QColor& colour : {QColor(Qt::blue), QColor(Qt::yellow)}) {
        SCOPED_TRACE(colour.name().toStdString());
        ASSERT_TRUE(pollUntil([&] { return everywhere(colour); }, player, 60000, 20))
            << stop(player);
        EXPECT_TRUE(allOf(display.grab(display.root(), QRect(0, 0, 2560, 1600)), colour));
    }
    EXPECT_EQ(black, 0);
    player.terminate();
    ASSERT_TRUE(player.waitForFinished(60000)) << stop(player);
    EXPECT_EQ(player.exitCode(), 0);
    EXPECT_EQ(player.readAllStandardError().toStdString(), "");
}

} // namespace
} // namespace gf::test
