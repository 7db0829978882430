// The real music player, heard on a private PulseAudio server with a sink that goes nowhere.
#include "platform/qtmusicplayer.h"
#include "tests/support/privatesoundserver.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace gf;
using gf::test::PrivateSoundServer;
using gf::test::wav;

namespace
{

TEST(Sound, AShortWavPlaysToItsEndOnTheDesktopsPlayer)
{
    PrivateSoundServer server;
    if (!server.running())
        GTEST_SKIP() << "no audio server could be started: " << server.why().toStdString();
    qputenv("PULSE_SERVER", server.address().toUtf8());

    QTemporaryDir dir;
    const QString file = dir.filePath("beep.wav");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav(2400)); // 0.3 seconds
    f.close();

    QtMusicPlayer player;
    QEventLoop loop;
    bool finished = false;
    bool streamSeen = false;
    QString error;
    player.onFinished = [&]() {
        finished = true;
        loop.quit();
    };
    player.onError = [&](const QString& text) {
        error = text;
        loop.quit();
    };
    // While it plays, the server carries its stream.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        if (!streamSeen)
            streamSeen = !server.pactl({"list", "short", "sink-inputs"}).second.trimmed().isEmpty();
    });
    probe.start(20);
    // A guard, not a measurement: a machine that has just installed its GStreamer plugins first
    // builds their registry.
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    player.setFileName(file);
    player.play();
    loop.exec();
    qunsetenv("PULSE_SERVER");

    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(streamSeen);
}

TEST(Sound, AFileThatIsNoSoundReportsThePlayersText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("noise.wav");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a sound at all");
    f.close();

    QtMusicPlayer player;
    QEventLoop loop;
    QString error;
    player.onError = [&](const QString& text) {
        error = text;
        loop.quit();
    };
    player.onFinished = [&]() { loop.quit(); };
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    player.setFileName(file);
    player.play();
    loop.exec();
    // The file named, then the player's own words.
    EXPECT_TRUE(error.startsWith(file + " cannot be played: ")) << error.toStdString();
    EXPECT_GT(error.size(), (file + " cannot be played: ").size());
}

} // namespace
