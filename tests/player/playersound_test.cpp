// A built screen saver with a splash, a scene sound and two pieces of music, run as its own
// program: its sound reaches a private PulseAudio server's null sink.
#include "output/buildroutine.h"
#include "project/projectkeys.h"
#include "tests/output/buildfixture.h"
#include "tests/support/privatedisplay.h"
#include "tests/support/privatesoundserver.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

namespace gf::test
{
namespace
{

using namespace gf::ini;

class PlayerSoundTest : public BuildFixture
{
};

TEST_F(PlayerSoundTest, TheShowsSoundAndMusicReachTheSoundServer)
{
    PrivateSoundServer server;
    if (!server.running())
        GTEST_SKIP() << "no audio server could be started: " << server.why().toStdString();
    // The player draws through an X server.
    PrivateDisplay display;
    if (!display.running())
        GTEST_SKIP() << "no private X server: " << display.why().toStdString();

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dirs.path("media/scene.bmp"), "BMP"));
    ASSERT_TRUE(image.save(dirs.path("media/splash.bmp"), "BMP"));
    addScene(0, dirs.path("media/scene.bmp"), dirs.writeFile("media/bell.wav", wav(80000)));
    IniStore p = project();
    p.writeString(section::Splash, key::SplashScreenImage, dirs.path("media/splash.bmp"));
    p.writeInteger(section::Splash, key::SplashInterval, 1);
    p.writeInteger(section::Music, key::MusicCount, 2);
    p.writeString(section::Musics, musicKey(1), dirs.writeFile("media/one.wav", wav(80000)));
    p.writeString(section::Musics, musicKey(2), dirs.writeFile("media/two.wav", wav(80000)));
    BuildRequest r = request(dirs.path("out/sound.scr"));
    r.playerStubFile = QStringLiteral(GF_PROGRAM_DIR "/SS.dat");
    const QString scr = buildOutput(r, progress);

    QProcess player;
    QProcessEnvironment env = display.environment();
    env.insert("PULSE_SERVER", server.address());
    env.insert("TMPDIR", dirs.path("out"));
    player.setProcessEnvironment(env);
    player.start(scr, {"/s"});
    ASSERT_TRUE(player.waitForStarted(10000));

    // The music starts with the splash, the bell with the scene: two streams at once. The
    // sounds are long and the waits generous, because a machine that has just installed its
    // GStreamer plugins first builds their registry, which takes a while; the loop ends as
    // soon as both streams are there.
    int most = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 90000 && most < 2 && player.state() == QProcess::Running) {
        const auto [code, out] = server.pactl({"list", "short", "sink-inputs"});
        if (code == 0)
            most = std::max(most, int(out.split('\n', Qt::SkipEmptyParts).size()));

        player.waitForFinished(100);
    }
    player.terminate();
    EXPECT_TRUE(player.waitForFinished(60000));
    EXPECT_EQ(most, 2) << player.readAllStandardError().toStdString();
}

} // namespace
} // namespace gf::test
