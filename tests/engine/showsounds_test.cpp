// A show's sounds driven from a player's loop against fake outputs: the music piece after
// piece with its pauses, a piece that fails skipped, the end when every piece fails, and each
// scene's own sound over the music. (The outputs of the systems are tested with their players.)
#include "engine/error.h"
#include "engine/randomsource.h"
#include "engine/showoptions.h"
#include "engine/showsounds.h"
#include "engine/showsystem.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace gf
{
namespace
{

// Plays nothing: notes what it was told; the test ends or fails the sound.
class FakeOutput : public SoundOutput
{
public:
    bool play(const std::string& path) override
    {
        played.push_back(path);
        if (refuse.count(path)) {
            failure = mute ? std::string() : refusal.empty() ? "refused " + path : refusal;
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
    bool mute = false;   // refuses without a reason
    bool active = false;
    std::string failure;
};

ShowOptions musicOptions(bool loop, int pauseSeconds, bool shuffled = false)
{
    ShowOptions o;
    o.musicLoop = loop;
    o.musicPause = pauseSeconds;
    o.musicOrder = shuffled ? 2 : 1;
    return o;
}

struct Driven {
    Driven(std::vector<std::string> files, const ShowOptions& options,
           std::map<int, std::string> sceneSounds = {})
        : sceneFiles(std::move(sceneSounds)),
          sounds(
              options, std::move(files),
              [this](int scene) {
                  if (scene == 99)
                      throw EngineError("The sound of scene 100 (bell.wav) cannot be read.");
                  const auto it = sceneFiles.find(scene);
                  return it == sceneFiles.end() ? std::string() : it->second;
              },
              random, music, scene, [this](const std::string& line) { lines.push_back(line); })
    {
    }
    std::map<int, std::string> sceneFiles;
    RandomSource random{1};
    FakeOutput music;
    FakeOutput scene;
    std::vector<std::string> lines;
    ShowSounds sounds;
};

TEST(ShowSoundsTest, MusicGoesOnAfterEndsPausesAndFailures)
{
    Driven d({"a.mp3", "bad.wav", "c.ogg"}, musicOptions(true, 2));
    // The first tick starts the music; while it plays, the loop looks again within a while.
    EXPECT_EQ(d.sounds.tick(0), ShowSounds::kLookIntervalMs);
    ASSERT_EQ(d.music.played, (std::vector<std::string>{"a.mp3"}));
    EXPECT_EQ(d.sounds.currentMusic(), "a.mp3");

    // Playing: nothing changes however often the loop ticks.
    d.sounds.tick(100);
    d.sounds.tick(200);
    EXPECT_EQ(d.music.played.size(), 1u);

    // The end starts the 2-second pause; the loop is woken for its end.
    d.music.finish();
    EXPECT_EQ(d.sounds.tick(1000), 3000);
    EXPECT_EQ(d.sounds.currentMusic(), "");
    EXPECT_EQ(d.sounds.tick(2999), 3000);
    EXPECT_EQ(d.music.played.size(), 1u);
    d.sounds.tick(3000);
    ASSERT_EQ(d.music.played.size(), 2u);
    EXPECT_EQ(d.sounds.currentMusic(), "bad.wav");

    // A piece that fails once it started is said and skipped at once, without the pause.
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
    EXPECT_EQ(d.sounds.tick(100000), -1);
    EXPECT_EQ(d.music.played.size(), 5u);
}

TEST(ShowSoundsTest, WithoutTheLoopTheMusicEndsAfterTheLastPieceAndTheLoopRests)
{
    Driven d({"a.mp3", "b.mp3"}, musicOptions(false, 0));
    d.sounds.tick(0);
    d.music.finish();
    d.sounds.tick(10);
    EXPECT_EQ(d.sounds.currentMusic(), "b.mp3");
    d.music.finish();
    EXPECT_EQ(d.sounds.tick(20), -1);
    EXPECT_TRUE(d.sounds.musicOver());
    EXPECT_EQ(d.music.played, (std::vector<std::string>{"a.mp3", "b.mp3"}));
}

TEST(ShowSoundsTest, ShuffledMusicPlaysEveryPieceEachRound)
{
    const std::vector<std::string> files = {"1.mp3", "2.mp3", "3.mp3", "4.mp3"};
    Driven d(files, musicOptions(true, 0, true));
    d.sounds.tick(0);
    for (int n = 1; n < 12; ++n) {
        d.music.finish();
        d.sounds.tick(n);
    }
    ASSERT_EQ(d.music.played.size(), 12u);
    for (std::size_t round = 0; round < 3; ++round) {
        const std::set<std::string> heard(d.music.played.begin() + long(round * 4),
                                          d.music.played.begin() + long(round * 4 + 4));
        EXPECT_EQ(heard.size(), 4u) << "round " << round;
    }
    EXPECT_NE(d.music.played,
              (std::vector<std::string>{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "1.mp3", "2.mp3",
                                        "3.mp3", "4.mp3", "1.mp3", "2.mp3", "3.mp3", "4.mp3"}));
}

TEST(ShowSoundsTest, WhenEveryPieceFailsTheMusicEndsAndMissingSoundIsNotRepeated)
{
    struct Case {
        const char* name;
        std::string failure;
        std::size_t lines;
    };
    const Case cases[] = {
        {"pieces that do not decode", "it does not decode", 2},
        {"no sound on the desktop", std::string(kNoSoundText) + " (why)", 0},
        {"an output that cannot say why", "", 2},
    };
    for (const Case& c : cases) {
        Driven d({"x.wav", "y.wav"}, musicOptions(true, 0));
        d.music.refuse = {"x.wav", "y.wav"};
        d.music.refusal = c.failure;
        d.music.mute = c.failure.empty();
        EXPECT_EQ(d.sounds.tick(0), -1) << c.name;
        EXPECT_TRUE(d.sounds.musicOver()) << c.name;
        EXPECT_EQ(d.music.played.size(), 2u) << c.name;
        d.sounds.tick(10000);
        EXPECT_EQ(d.music.played.size(), 2u) << c.name;
        EXPECT_EQ(d.lines.size(), c.lines) << c.name;
    }
    // Nor when the sound system fails a piece once it started.
    Driven d({"x.wav"}, musicOptions(true, 0));
    d.sounds.tick(0);
    d.music.fail(std::string(kNoSoundText) + " (no library)");
    d.sounds.tick(1);
    EXPECT_TRUE(d.lines.empty()) << d.lines.front();
}

TEST(ShowSoundsTest, ASceneSoundPlaysOverTheMusicUntilTheNextScene)
{
    Driven d({"tune.mp3"}, musicOptions(false, 0), {{0, "bell.wav"}, {2, "broken.wav"}});
    d.sounds.tick(0);
    d.sounds.sceneAppears(0);
    EXPECT_EQ(d.scene.played, (std::vector<std::string>{"bell.wav"}));
    EXPECT_TRUE(d.music.active);
    // The next scene without a sound ends the bell.
    d.sounds.sceneAppears(1);
    EXPECT_FALSE(d.scene.active);
    EXPECT_EQ(d.scene.played.size(), 1u);
    // A scene sound that fails while it plays is said at the next tick.
    d.sounds.sceneAppears(2);
    d.scene.fail("it does not decode");
    d.sounds.tick(50);
    // One the player cannot give is said as the player's error says it.
    d.sounds.sceneAppears(99);
    EXPECT_EQ(d.lines,
              (std::vector<std::string>{"The scene's sound cannot be played: it does not decode",
                                        "The sound of scene 100 (bell.wav) cannot be read."}));
    // While only a scene's sound plays, the loop still looks for its end.
    d.music.finish();
    d.sounds.tick(60);
    EXPECT_TRUE(d.sounds.musicOver());
    d.sounds.sceneAppears(0);
    EXPECT_EQ(d.sounds.tick(70), 70 + ShowSounds::kLookIntervalMs);
    d.scene.finish();
    EXPECT_EQ(d.sounds.tick(80), -1);
}

TEST(ShowSoundsTest, AShowWithoutSoundPlaysAndSaysNothing)
{
    Driven silent({}, musicOptions(true, 0));
    EXPECT_EQ(silent.sounds.tick(0), -1);
    silent.sounds.sceneAppears(0);
    EXPECT_EQ(silent.sounds.tick(1000), -1);
    EXPECT_TRUE(silent.music.played.empty());
    EXPECT_TRUE(silent.scene.played.empty());
    EXPECT_TRUE(silent.lines.empty());
    EXPECT_TRUE(silent.sounds.musicOver());
}

} // namespace
} // namespace gf
