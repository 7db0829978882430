/*
 * Checks the show engine's tables and helpers against fixed inputs: the scene key table and how
 * scenes are read from a profile, show options with their defaults and clamping, the timing and
 * layout helpers in the schedule, and the music play list. Each test builds its input in memory
 * through ProfileIni text or plain values, so no files are touched. The play list tests share one
 * seeded RandomSource, so the later lists depend on the draws made by the earlier ones.
 */
#include "engine/musicplaylist.h"
#include "engine/profileini.h"
#include "engine/randomsource.h"
#include "engine/sceneschema.h"
#include "engine/schedule.h"
#include "engine/showoptions.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace gf;

// A scene built by default and a scene read from nothing hold the new-scene column; every
// field is bound to its own row.
TEST(SceneSchemaTest, FieldsFollowTheRows)
{
    const EngineScene fresh;
    EXPECT_EQ(readScene(ProfileIni(""), 0), fresh);
    EXPECT_EQ(fresh.captionFontName, "Arial");
    EXPECT_EQ(fresh.transitionMode, -1);
    EXPECT_EQ(fresh.transitionStep, 2);
    EXPECT_EQ(fresh.captionPosition, 0);
    EXPECT_EQ(fresh.fontColor, 0xffffff);

    // Write a value of its own into each key and read it back: each field changes on its own.
    std::string text = "[Pictures]\n";
    // Collecting the suffixes catches two rows sharing one key name, because the set would then be
    // smaller than the table.
    std::set<std::string> suffixes;
    for (const SceneKeyInfo& row : kSceneKeys) {
        suffixes.insert(row.suffix);
        // Offsetting by the row id gives every key a distinct value; the Path row gets "s100" and
        // TransitionStep gets 118, as checked at the end.
        const int tag = 100 + int(row.id);
        text += sceneKeyName(4, row.id) + "=";
        text += row.type == SceneValueType::String ? "s" + std::to_string(tag)
                : row.type == SceneValueType::Integer
                    ? std::to_string(tag)
                    : std::string(sceneNumber(row.newScene) ? "0" : "1");
        text += "\n";
    }
    EXPECT_EQ(suffixes.size(), kSceneKeys.size());
    const EngineScene read = readScene(ProfileIni(text), 4);
    int changed = 0;
    // For each field read from section 4, copy only that field into a fresh scene and require the
    // result to differ. This proves that every row is bound to a distinct field and that its value
    // was actually read.
    forEachSceneField(read, [&](const SceneKeyInfo& row, const auto& field) {
        EngineScene one = fresh;
        forEachSceneField(one, [&](const SceneKeyInfo& r, auto& f) {
            // Only fields of the same type can be assigned here; the row id check then picks the
            // one field that matches.
            if constexpr (std::is_same_v<
                              std::remove_reference_t<decltype(f)>,
                              std::remove_cv_t<std::remove_reference_t<decltype(field)>>>) {
                if (r.id == row.id)
                    f = field;
            }
        });
        EXPECT_NE(one, fresh) << row.suffix;
        ++changed;
    });
    EXPECT_EQ(changed, int(kSceneKeys.size()));
    EXPECT_EQ(read.path, "s100");
    EXPECT_EQ(read.transitionStep, 118);
}

// The columns that differ on purpose.
TEST(SceneSchemaTest, NewSceneCopyAndDefaultsColumnsDiffer)
{
    // Each case gives the expected text of the three default columns for one key.
    struct Case {
        SceneKey key;
        const char* newScene;
        const char* copy;
        const char* defaults;
    } cases[] = {
        {SceneKey::CaptionPosition, "0", "2", "0"},
        {SceneKey::TransitionMode, "-1", "1", "-1"},
        {SceneKey::TransitionStep, "2", "4", "4"},
    };
    for (const Case& c : cases) {
        const SceneKeyInfo& row = sceneKeyInfo(c.key);
        EXPECT_STREQ(row.newScene, c.newScene) << row.suffix;
        EXPECT_STREQ(row.whenCopied, c.copy) << row.suffix;
        EXPECT_STREQ(row.whenDefaultsAbsent, c.defaults) << row.suffix;
    }
    int copied = 0;
    for (const SceneKeyInfo& row : kSceneKeys)
        copied += row.copiedByDefaults ? 1 : 0;
    // Every key but 23 is skipped when defaults are copied, and Path is one of the skipped keys.
    EXPECT_EQ(copied, 23);
    EXPECT_FALSE(sceneKeyInfo(SceneKey::Path).copiedByDefaults);
}

TEST(ShowOptionsTest, DefaultsAndBoundsComeFromTheTable)
{
    const ShowOptions none = readShowOptions(ProfileIni(""));
    EXPECT_TRUE(none.random);
    EXPECT_FALSE(none.clearOldImage);
    EXPECT_EQ(none.speed, 2);
    EXPECT_EQ(none.splashSeconds, 3);
    EXPECT_EQ(none.musicPause, 3);
    EXPECT_EQ(none.musicOrder, 1);
    EXPECT_FALSE(none.transitions[0]);
    EXPECT_TRUE(none.transitions[127]);

    // Out-of-range values are clamped: a splash interval of 99 becomes 10, a music count of -4
    // becomes 0, and the huge pause and image count fall to their maxima. Transition 6, which is
    // not listed, stays on.
    const ShowOptions o = readShowOptions(ProfileIni("[Splash]\nSplashInterval=99\n"
                                                     "[Music]\nMusicCount=-4\nPlayMusicInterval="
                                                     "0x7fffffff\n[Picture]\nImageCount=999999\n"
                                                     "[transition]\n5=0\n127=$0\n"));
    EXPECT_EQ(o.splashSeconds, 10);
    EXPECT_EQ(o.musicCount, 0);
    EXPECT_EQ(o.musicPause, kMaxMusicPause);
    EXPECT_EQ(o.imageCount, kMaxShowEntries);
    EXPECT_FALSE(o.transitions[5]);
    EXPECT_FALSE(o.transitions[127]);
    EXPECT_TRUE(o.transitions[6]);
    // The splash time also has a floor of 1 second.
    EXPECT_EQ(readShowOptions(ProfileIni("[Splash]\nSplashInterval=0\n")).splashSeconds, 1);
}

TEST(ScheduleTest, TransitionProgressIsPacedByTime)
{
    // Progress is a percentage rounded up, so 1 and 10 of 1000 ms both give 1 and 11 gives 2. It
    // is held within 0 to 100; with a total of 0, an elapsed time of 0 gives 0 and any later time
    // gives 99.
    struct Case {
        std::int64_t elapsed;
        std::int64_t total;
        int expected;
    } cases[] = {{0, 1000, 0},    {1, 1000, 1},      {10, 1000, 1},     {11, 1000, 2},
                 {500, 1000, 50}, {1000, 1000, 100}, {5000, 1000, 100}, {-5, 1000, 0},
                 {0, 0, 0},       {1, 0, 99}};
    for (const Case& c : cases)
        EXPECT_EQ(transitionProgress(c.elapsed, c.total), c.expected)
            << c.elapsed << "/" << c.total;
}

TEST(ScheduleTest, SplashBoxFitsAndCentres)
{
    const Size screen{1000, 500};
    // An image that fits is centred unscaled: (1000-200)/2=400 and (500-100)/2=200. The flag set
    // to true stretches it to the whole screen.
    EXPECT_EQ(splashBox({200, 100}, screen, false), Box::fromSize(400, 200, 200, 100));
    EXPECT_EQ(splashBox({200, 100}, screen, true), Box::fromSize(0, 0, 1000, 500));
    EXPECT_EQ(splashBox({100, 400}, screen, false), Box::fromSize(450, 50, 100, 400));
    // An image 1000 tall is halved to 50×500 to fit, then centred at x=(1000-50)/2=475.
    EXPECT_EQ(splashBox({100, 1000}, screen, false), Box::fromSize(475, 0, 50, 500));
    EXPECT_TRUE(splashBox({0, 10}, screen, false).isEmpty());
}

// The play list: every piece once a round, a shuffled round never opens with the piece before,
// the pause counted on the caller's clock, and the end of a list without the loop.
TEST(MusicPlayListTest, RoundsPausesAndTheEnd)
{
    RandomSource random(3);
    MusicPlayList once(3, false, false, 2, random);
    EXPECT_EQ(once.next(), 0);
    // The pause of 2 seconds is counted from the time passed to finished, so the next piece is due
    // at 1000+2000=3000.
    once.finished(1000);
    EXPECT_FALSE(once.due(2999));
    EXPECT_TRUE(once.due(3000));
    EXPECT_EQ(once.next(), 1);
    // Calling next with no finished reported leaves no pause pending.
    EXPECT_EQ(once.dueAtMs(), -1);
    EXPECT_EQ(once.next(), 2);
    EXPECT_EQ(once.next(), -1);
    EXPECT_TRUE(once.over());

    MusicPlayList shuffled(5, true, true, 0, random);
    int last = -1;
    // Each round of 5 calls must return all 5 pieces, and its first piece must differ from the
    // last piece of the round before.
    for (int round = 0; round < 50; ++round) {
        std::set<int> seen;
        for (int i = 0; i < 5; ++i) {
            const int piece = shuffled.next();
            if (i == 0) {
                EXPECT_NE(piece, last);
            }
            seen.insert(piece);
            last = piece;
        }
        EXPECT_EQ(seen.size(), 5u);
    }

    MusicPlayList broken(2, false, true, 0, random);
    broken.next();
    EXPECT_FALSE(broken.failed());
    // A second next with no finished between the two calls marks the list failed, and after that
    // next returns -1.
    broken.next();
    EXPECT_TRUE(broken.failed());
    EXPECT_EQ(broken.next(), -1);
    EXPECT_EQ(MusicPlayList(0, false, true, 0, random).next(), -1);
}
