// The player's sound without Qt: the desktop's GStreamer, loaded at run time, playing the
// show's music as the engine's ShowSounds drives it on a private PulseAudio server's null sink,
// with a piece that does not decode between two good ones. (ShowSounds itself is tested with
// the engine, against fake outputs.)
#include "player/soundlibrary.h"

#include "engine/randomsource.h"
#include "engine/showoptions.h"
#include "tests/support/privatesoundserver.h"
#include "tests/support/testfolders.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

TEST(SoundSystem, WithoutTheLibraryEverySoundFailsAndItIsSaidOnce)
{
    TestFolders dirs;
    const QString good = dirs.writeFile("good.wav", wav(8000));
    std::vector<std::string> lines;
    SoundSystem system([&](const std::string& line) { lines.push_back(line); },
                       "libgstreamer-not-here.so.0");
    auto output = system.makeOutput();
    EXPECT_FALSE(output->play(good.toStdString()));
    EXPECT_FALSE(output->playing());
    // Each failure says why, in the words the show's sounds say only once.
    EXPECT_EQ(output->takeFailure().rfind(kNoSoundText, 0), 0u);
    EXPECT_FALSE(output->play(good.toStdString()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(kNoSoundText, 0), 0u) << lines[0];
}

// GStreamer is there but no output opens: its automatic output would take a fake one that plays
// into nothing, so the system says once that there is no sound, and why.
TEST(SoundSystem, WithoutASoundDeviceItIsSaidOnceWhy)
{
    if (QFileInfo::exists("/proc/asound/cards") || QFileInfo::exists("/dev/dsp"))
        GTEST_SKIP() << "this machine has a sound device";
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    std::vector<std::string> lines;
    {
        SoundSystem system([&](const std::string& line) { lines.push_back(line); });
        EXPECT_FALSE(system.available());
        EXPECT_FALSE(system.available());
    }
    if (server.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", server);
    ASSERT_EQ(lines.size(), 1u);
    if (lines[0].find("libgstreamer") != std::string::npos)
        GTEST_SKIP() << lines[0];
    EXPECT_EQ(lines[0], std::string(kNoSoundText) + " (no sound device or sound server answers)");
}

TEST(SoundSystem, TheFileIsCheckedBeforeTheDesktopGetsIt)
{
    TestFolders dirs;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says; // empty: fine
    } cases[] = {
        {"tone.wav", wav(800), ""},
        {"song.mp3", QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + QByteArray(40, 'x'), ""},
        {"notes.txt", QByteArray("just some text"), "is not a sound the player plays"},
        {"short.wav", QByteArray("RI"), "is not a sound the player plays"},
    };
    for (const auto& c : cases) {
        const std::string path = dirs.writeFile(c.name, c.bytes).toStdString();
        const std::string problem = soundFileProblem(path);
        if (*c.says == 0)
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
    }
    EXPECT_NE(soundFileProblem(dirs.path("missing.wav").toStdString()).find("cannot be opened"),
              std::string::npos);
}

// Sink inputs on the server now.
int streamsOn(PrivateSoundServer& server)
{
    const auto [code, out] = server.pactl({"list", "short", "sink-inputs"});
    return code == 0 ? int(out.split('\n', Qt::SkipEmptyParts).size()) : -1;
}

TEST(SoundSystem, ABadPieceBetweenTwoGoodOnesIsSkippedAndTheGoodOnesPlay)
{
    PrivateSoundServer server;
    if (!server.running())
        GTEST_SKIP() << "no audio server could be started: " << server.why().toStdString();
    ::setenv("PULSE_SERVER", server.address().toUtf8().constData(), 1);

    TestFolders dirs;
    // A good piece of a second, one that looks like a WAV but holds no sound, and a good one
    // long enough to be seen on the server.
    const std::string first = dirs.writeFile("first.wav", wav(8000)).toStdString();
    QByteArray broken = wav(8000).left(12) + QByteArray(4000, '\x5a');
    const std::string bad = dirs.writeFile("bad.wav", broken).toStdString();
    const std::string last = dirs.writeFile("last.wav", wav(8000 * 30)).toStdString();

    std::vector<std::string> lines;
    SoundSystem system([&](const std::string& line) { lines.push_back(line); });
    system.prepare();
    if (!system.available())
        GTEST_SKIP() << "GStreamer is not installed: " << (lines.empty() ? "" : lines[0]);
    auto music = system.makeOutput();
    auto scene = system.makeOutput();
    RandomSource random(1);
    ShowOptions once;
    once.musicOrder = 1;
    once.musicLoop = false;
    once.musicPause = 0;
    ShowSounds sounds(once, {first, bad, last}, {}, random, *music, *scene,
                      [&](const std::string& line) { lines.push_back(line); });

    QElapsedTimer clock;
    clock.start();
    std::vector<std::string> heard; // pieces seen as a stream on the server
    while (clock.elapsed() < 60000 && heard.size() < 2) {
        sounds.tick(clock.elapsed());
        const std::string now = sounds.currentMusic();
        if (!now.empty() && (heard.empty() || heard.back() != now) && streamsOn(server) > 0)
            heard.push_back(now);
        QThread::msleep(10);
    }
    sounds.stop();
    EXPECT_EQ(heard, (std::vector<std::string>{first, last}));
    ASSERT_EQ(lines.size(), 1u) << lines.back();
    EXPECT_EQ(lines[0].rfind("The music " + bad + " cannot be played and is skipped: ", 0), 0u)
        << lines[0];
    // The good piece after it played without an error of its own.
    EXPECT_EQ(sounds.currentMusic(), "");
    EXPECT_EQ(music->takeFailure(), "");
    ::unsetenv("PULSE_SERVER");
}

} // namespace
} // namespace gf::test
