// The player's sound without Qt: the show's music and scene sounds driven from the loop against
// fake outputs, and the desktop's GStreamer, loaded at run time, playing on a private
// PulseAudio server's null sink, with a piece that does not decode between two good ones.
#include "player/soundlibrary.h"

#include "engine/randomsource.h"
#include "tests/support/privatesoundserver.h"
#include "tests/support/testfolders.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace gf::test
{
namespace
{

// Plays nothing: notes what it was told; the test ends or fails the sound.
class FakeOutput : public PlayerSoundOutput
{
public:
    bool play(const std::string& path) override
    {
        played.push_back(path);
        if (refuse.count(path)) {
            failure = refusal.empty() ? "refused " + path : refusal;
            active = false;
            return false;
        }
        active = true;
        return true;
    }
    void stop() override { active = false; }
    bool playing() const override { return active; }
    std::string takeFailure() override
    {
        std::string f;
        f.swap(failure);
        return f;
    }
    void finish() { active = false; }
    void fail(const std::string& why)
    {
        active = false;
        failure = why;
    }

    std::vector<std::string> played;
    std::set<std::string> refuse;
    std::string refusal; // the failure's text for a refused sound, else "refused <file>"
    bool active = false;
    std::string failure;
};

struct Driven {
    Driven(std::vector<std::string> files, bool loop, int pauseSeconds)
        : sounds(std::move(files), false, loop, pauseSeconds, random, music, scene,
                 [this](const std::string& line) { lines.push_back(line); })
    {
    }
    RandomSource random{1};
    FakeOutput music;
    FakeOutput scene;
    std::vector<std::string> lines;
    ShowSounds sounds;
};

TEST(ShowSounds, MusicGoesOnAfterEndsPausesAndFailures)
{
    Driven d({"a.mp3", "bad.wav", "c.ogg"}, true, 2);
    d.sounds.start(0);
    ASSERT_EQ(d.music.played, (std::vector<std::string>{"a.mp3"}));
    EXPECT_EQ(d.sounds.currentMusic(), "a.mp3");

    // Playing: nothing changes however often the loop ticks.
    d.sounds.tick(100);
    d.sounds.tick(200);
    EXPECT_EQ(d.music.played.size(), 1u);

    // The end starts the 2-second pause.
    d.music.finish();
    d.sounds.tick(1000);
    EXPECT_EQ(d.sounds.currentMusic(), "");
    EXPECT_EQ(d.sounds.wakeAtMs(), 3000);
    d.sounds.tick(2999);
    EXPECT_EQ(d.music.played.size(), 1u);
    d.sounds.tick(3000);
    ASSERT_EQ(d.music.played.size(), 2u);
    EXPECT_EQ(d.sounds.currentMusic(), "bad.wav");

    // A piece that fails once it started is reported and skipped at once, without the pause.
    d.music.fail("Internal data stream error.");
    d.sounds.tick(3100);
    ASSERT_EQ(d.music.played.size(), 3u);
    EXPECT_EQ(d.music.played[2], "c.ogg");
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0],
              "The music bad.wav cannot be played and is skipped: Internal data stream error.");

    // One refused at once is skipped the same way; the list loops.
    d.music.refuse = {"a.mp3"};
    d.music.finish();
    d.sounds.tick(4000);
    d.sounds.tick(6000);
    ASSERT_EQ(d.music.played.size(), 5u);
    EXPECT_EQ(d.music.played[3], "a.mp3");
    EXPECT_EQ(d.music.played[4], "bad.wav");
    EXPECT_EQ(d.lines.back(), "The music a.mp3 cannot be played and is skipped: refused a.mp3");
    EXPECT_FALSE(d.sounds.musicOver());

    d.sounds.stop();
    EXPECT_FALSE(d.music.active);
    d.sounds.tick(100000);
    EXPECT_EQ(d.music.played.size(), 5u);
}

TEST(ShowSounds, WhenEveryPieceFailsTheMusicEndsAndMissingSoundIsNotRepeated)
{
    struct Case {
        const char* name;
        std::string failure;
        std::size_t lines;
    };
    const Case cases[] = {
        {"pieces that do not decode", "it does not decode", 2},
        {"no sound on the desktop", std::string(SoundSystem::unavailableText()) + " (why)", 0},
    };
    for (const Case& c : cases) {
        Driven d({"x.wav", "y.wav"}, true, 0);
        d.music.refuse = {"x.wav", "y.wav"};
        d.music.refusal = c.failure;
        d.sounds.start(0);
        EXPECT_TRUE(d.sounds.musicOver()) << c.name;
        EXPECT_EQ(d.music.played.size(), 2u) << c.name;
        d.sounds.tick(10000);
        EXPECT_EQ(d.music.played.size(), 2u) << c.name;
        EXPECT_EQ(d.lines.size(), c.lines) << c.name;
    }
    // Nor when the sound system fails a piece once it started.
    Driven d({"x.wav"}, true, 0);
    d.sounds.start(0);
    d.music.fail(std::string(SoundSystem::unavailableText()) + " (no library)");
    d.sounds.tick(1);
    EXPECT_TRUE(d.lines.empty()) << d.lines.front();
}

TEST(ShowSounds, ASceneSoundPlaysOverTheMusicAndAShowWithoutSoundSaysNothing)
{
    Driven d({"tune.mp3"}, false, 0);
    d.sounds.start(0);
    d.sounds.sceneAppears("bell.wav");
    EXPECT_EQ(d.scene.played, (std::vector<std::string>{"bell.wav"}));
    EXPECT_TRUE(d.music.active);
    // The next scene without a sound ends the bell.
    d.sounds.sceneAppears("");
    EXPECT_FALSE(d.scene.active);
    d.sounds.sceneAppears("broken.wav");
    d.scene.fail("it does not decode");
    d.sounds.tick(50);
    EXPECT_EQ(d.lines,
              (std::vector<std::string>{"The scene's sound cannot be played: it does not decode"}));

    Driven silent({}, true, 0);
    silent.sounds.start(0);
    silent.sounds.sceneAppears("");
    silent.sounds.tick(1000);
    EXPECT_TRUE(silent.music.played.empty());
    EXPECT_TRUE(silent.lines.empty());
    EXPECT_TRUE(silent.sounds.musicOver());
}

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
    EXPECT_FALSE(output->play(good.toStdString()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(SoundSystem::unavailableText(), 0), 0u) << lines[0];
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
    ShowSounds sounds({first, bad, last}, false, false, 0, random, *music, *scene,
                      [&](const std::string& line) { lines.push_back(line); });

    QElapsedTimer clock;
    clock.start();
    sounds.start(clock.elapsed());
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
