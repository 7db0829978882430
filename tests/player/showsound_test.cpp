// The show's sounds behind a fake player: music in order or shuffled, looping or once, with
// the pause between pieces, pieces that cannot be played, and a scene's sound over the music.
#include "engine/randomsource.h"
#include "player/showsound.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

// Plays nothing: it notes what it was told, and the test says when a piece ends or fails.
class FakePlayer : public MusicPlayer
{
public:
    // setFileName only records the path. play appends whatever path was last set to `played`, so
    // `played` lists every start in order, including a second start of the same file.
    void setFileName(const QString& path) override { file = path; }
    void play() override
    {
        playing = true;
        played << file;
    }
    void stop() override { playing = false; }
    // Marks the piece as over and calls onFinished only if someone has set it, as if the piece had
    // reached its end.
    void finish()
    {
        playing = false;
        if (onFinished)
            onFinished();
    }
    // Reports a fixed error text through onError. The test picks the failing piece by calling this
    // while that piece is the current file.
    void fail()
    {
        playing = false;
        if (onError)
            onError(QStringLiteral("cannot decode"));
    }
    QString file;
    QStringList played;
    bool playing = false;
};

// Members are built in declaration order. players already exists when the factory pushes into it,
// and random is built before sound's initialiser is handed it.
struct Sounds {
    explicit Sounds(const MusicSettings& settings, const QStringList& files, int seed = 1)
        : random{std::uint32_t(seed)},
          sound(settings, files, random, [this]() -> std::unique_ptr<MusicPlayer> {
              auto p = std::make_unique<FakePlayer>();
              players.push_back(p.get());
              return p;
          })
    {
    }
    FakePlayer& music() { return *players.at(0); }
    FakePlayer& scene() { return *players.at(1); }
    // Ends the piece playing and lets the queued calls and the pause (0 s) run.
    void endPiece()
    {
        music().finish();
        // Several passes let queued calls post further calls, from the end through the zero-length
        // pause to the next play. The last pass runs for at most 20 ms.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::vector<FakePlayer*> players;
    RandomSource random;
    ShowSound sound;
};

// An interval of 0 lets endPiece alone move to the next piece. The last test raises it to 1 to see
// the pause.
MusicSettings music(bool shuffled, bool loop)
{
    MusicSettings m;
    m.shuffled = shuffled;
    m.loop = loop;
    m.intervalSeconds = 0;
    return m;
}

TEST(ShowSoundTest, MusicPlaysInOrderAndLoopsOrStops)
{
    const QStringList files = {"a.mp3", "b.wav", "c.mid"};
    struct Case {
        bool loop;
        QStringList expected;
        bool over;
    };
    // Start plus four ends gives five plays when looping: a, b, c, then a, b again. Without
    // looping, the third end leaves nothing to play, the fourth adds nothing, and musicOver turns
    // true.
    const Case cases[] = {
        {true, {"a.mp3", "b.wav", "c.mid", "a.mp3", "b.wav"}, false},
        {false, {"a.mp3", "b.wav", "c.mid"}, true},
    };
    for (const Case& c : cases) {
        Sounds s(music(false, c.loop), files);
        s.sound.start();
        for (int i = 0; i < 4; ++i)
            s.endPiece();
        EXPECT_EQ(s.music().played, c.expected) << c.loop;
        EXPECT_EQ(s.sound.musicOver(), c.over) << c.loop;
    }
}

TEST(ShowSoundTest, ShuffledMusicPlaysEachPieceOncePerRoundAndNeverTwiceInARow)
{
    const QStringList files = {"a", "b", "c", "d"};
    // A fixed seed of 7 makes the shuffle repeatable. Start plus eleven ends gives 12 plays, three
    // rounds of four.
    Sounds s(music(true, true), files, 7);
    s.sound.start();
    for (int i = 0; i < 11; ++i)
        s.endPiece();
    const QStringList& played = s.music().played;
    ASSERT_EQ(played.size(), 12);
    // Each block of four, once sorted, must equal files (already sorted), so each round holds
    // every piece once. The loop after it also checks the joins between rounds.
    for (int round = 0; round < 3; ++round) {
        QStringList one = played.mid(round * 4, 4);
        one.sort();
        EXPECT_EQ(one, files) << round;
    }
    for (int i = 1; i < played.size(); ++i)
        EXPECT_NE(played[i], played[i - 1]) << i;
}

TEST(ShowSoundTest, APieceThatCannotPlayIsSkippedAndNoneEndsTheMusicOnly)
{
    Sounds s(music(false, true), {"bad.mp3", "good.wav"});
    s.sound.start();
    // The failure moves straight on to good.wav after a single pass of events, with no second end
    // needed.
    s.music().fail();
    QCoreApplication::processEvents();
    EXPECT_EQ(s.music().played, (QStringList{"bad.mp3", "good.wav"}));
    EXPECT_FALSE(s.sound.musicOver());

    // When every piece fails in turn, the music is over even with looping on. Nothing is retried,
    // so played stays at two.
    Sounds silent(music(false, true), {"x.mp3", "y.mp3"});
    silent.sound.start();
    silent.music().fail();
    QCoreApplication::processEvents();
    silent.music().fail();
    QCoreApplication::processEvents();
    EXPECT_TRUE(silent.sound.musicOver());
    EXPECT_EQ(silent.music().played.size(), 2);
    // The scenes still bring their sounds.
    silent.sound.sceneAppears("bell.wav");
    EXPECT_EQ(silent.scene().played, QStringList{"bell.wav"});
}

TEST(ShowSoundTest, TheSceneSoundPlaysOverTheMusicAndThePauseSeparatesPieces)
{
    MusicSettings m = music(false, true);
    m.intervalSeconds = 1;
    Sounds s(m, {"a.mp3", "b.mp3"});
    s.sound.start();
    s.sound.sceneAppears("bell.wav");
    EXPECT_TRUE(s.music().playing);
    EXPECT_TRUE(s.scene().playing);
    EXPECT_EQ(s.scene().file, "bell.wav");
    s.sound.sceneAppears(QString()); // a scene without a sound stops the last one
    EXPECT_FALSE(s.scene().playing);

    // The spy is made after the first piece started, so it counts only the next piece's start.
    QSignalSpy started(&s.sound, &ShowSound::musicStarted);
    s.music().finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(started.count(), 0); // the pause between pieces
    // wait runs the event loop until the signal arrives. Its first argument is the file that
    // started.
    ASSERT_TRUE(started.wait(5000));
    EXPECT_EQ(started.at(0).at(0).toString(), "b.mp3");

    // After stop, a scene's sound no longer plays.
    s.sound.stop();
    EXPECT_FALSE(s.music().playing);
    s.sound.sceneAppears("bell.wav");
    EXPECT_FALSE(s.scene().playing);
}

} // namespace
} // namespace gf::test
