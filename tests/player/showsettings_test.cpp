/*
 * Checks how show settings are read from project ini text, including their defaults and the bounds
 * that clamp out-of-range values. It also checks the pure rules built on those settings:
 * transition step and length from speed, choice of transition style, show order, caption and
 * splash placement, and splash fading. Shuffled orders are checked for being permutations, for
 * never repeating a scene across a round boundary, and for even spread over positions across many
 * seeds.
 */
#include "engine/randomsource.h"
#include "player/showsettings.h"
#include "project/inistore.h"
#include "tests/support/testfolders.h"

#include <algorithm>

namespace gf::test
{
namespace
{

class ShowSettingsTest : public FoldersTest
{
};

TEST_F(ShowSettingsTest, ReadsScenesAndOptionsWithTheirDefaults)
{
    // TransitionStep sets the speed. The keys 5=0 and 119=0 take styles 5 and 119 out of the
    // transition set, and ExitMouseMove=0 switches off only that one exit.
    const QString path = dirs.writeFile("p.ini", "[Picture]\nImageCount=2\nShowImageRandomly=0\n"
                                                 "ClearOldImage=1\n"
                                                 "[Pictures]\nFile0Size=1\nFile0SceneDuration=7\n"
                                                 "File0Caption=Hello\nFile0CaptionFontName=Serif\n"
                                                 "File0CaptionFontSize=20\nFile0FfsBold=1\n"
                                                 "File0FontColor=255\nFile0CaptionPosition=6\n"
                                                 "File0CaptionX=50\nFile0CaptionY=25\n"
                                                 "File0TransitionMode=17\nFile0ShowCaption=0\n"
                                                 "[Transition]\nTransitionStep=5\n5=0\n119=0\n"
                                                 "[Background]\nBackgroundMod=2\n"
                                                 "BackgroundColor=16711680\nBackgroundImageMode=2\n"
                                                 "[ExitOption]\nExitOnMouseMove=0\n");
    const ShowSettings s = readShowSettings(IniStore(path));
    ASSERT_EQ(s.scenes.size(), 2u);
    const SceneSettings& a = s.scenes[0];
    EXPECT_EQ(a.size, 1);
    EXPECT_EQ(a.duration, 7);
    EXPECT_EQ(a.caption, "Hello");
    EXPECT_FALSE(a.showCaption);
    EXPECT_EQ(a.font.family(), "Serif");
    EXPECT_EQ(a.font.pointSize(), 20);
    EXPECT_TRUE(a.font.bold());
    EXPECT_FALSE(a.font.italic());
    // 255 has all its bits in the low byte, which is read as red.
    EXPECT_EQ(a.fontColor, QColor(255, 0, 0));
    EXPECT_EQ(a.captionPosition, 6);
    EXPECT_EQ(a.captionX, 50);
    EXPECT_EQ(a.captionY, 25);
    EXPECT_EQ(a.transitionMode, 17);
    // Scene 1 has no keys: the values of a new scene.
    const SceneSettings& b = s.scenes[1];
    EXPECT_EQ(b.size, 3);
    EXPECT_EQ(b.duration, 3);
    EXPECT_TRUE(b.showCaption);
    EXPECT_TRUE(b.captionShadow);
    EXPECT_EQ(b.font.family(), "Arial");
    EXPECT_EQ(b.font.pointSize(), 12);
    EXPECT_EQ(b.fontColor, QColor(255, 255, 255));
    // -1 means a style is drawn from the transition set, as transitionStyleFor shows below.
    EXPECT_EQ(b.transitionMode, -1);

    EXPECT_FALSE(s.random);
    EXPECT_TRUE(s.clearOldImage);
    EXPECT_EQ(s.speed, 5);
    EXPECT_EQ(s.transitionSet.size(), 125u); // 1..127 without 5 and 119
    EXPECT_EQ(std::count(s.transitionSet.begin(), s.transitionSet.end(), 5), 0);
    EXPECT_EQ(std::count(s.transitionSet.begin(), s.transitionSet.end(), 0), 0);
    // 118 is still there after 119 is removed, so each key removes the style with its own number
    // and not its neighbour.
    EXPECT_EQ(std::count(s.transitionSet.begin(), s.transitionSet.end(), 118), 1);
    EXPECT_EQ(s.backgroundMode, 2);
    // 16711680 is 0xFF0000. With red in the low byte, the high byte is blue.
    EXPECT_EQ(s.backgroundColor, QColor(0, 0, 255));
    EXPECT_EQ(s.backgroundImageMode, 2);
    EXPECT_FALSE(s.exitOnMouseMove);
    // The options with no key stay on.
    EXPECT_TRUE(s.exitOnMouseClick);
    EXPECT_TRUE(s.exitOnKeyPress);
}

TEST_F(ShowSettingsTest, SplashAndMusicAreReadWithinTheirBounds)
{
    const ShowSettings none = readShowSettings(IniStore(dirs.writeFile("none.ini", "")));
    EXPECT_FALSE(none.splash.fullScreen);
    EXPECT_EQ(none.splash.seconds, 3);
    EXPECT_TRUE(none.splash.fade);
    EXPECT_EQ(none.music.count, 0);
    EXPECT_FALSE(none.music.shuffled);
    EXPECT_TRUE(none.music.loop);
    EXPECT_EQ(none.music.intervalSeconds, 3);

    struct Case {
        const char* ini;
        int splashSeconds;
        int musicInterval;
    };
    // The splash time is clamped to 1..10 seconds, so 20 becomes 10 and 0 becomes 1. The music
    // interval is clamped to 0..kMaxMusicInterval, so -5 becomes 0.
    const Case cases[] = {
        {"[Splash]\nSplashInterval=20\n[Music]\nPlayMusicInterval=-5\n", 10, 0},
        {"[Splash]\nSplashInterval=0\n[Music]\nPlayMusicInterval=99999\n", 1, kMaxMusicInterval},
        {"[Splash]\nSplashInterval=7\n[Music]\nPlayMusicInterval=12\n", 7, 12},
    };
    for (const Case& c : cases) {
        const ShowSettings s = readShowSettings(IniStore(dirs.writeFile("b.ini", c.ini)));
        EXPECT_EQ(s.splash.seconds, c.splashSeconds) << c.ini;
        EXPECT_EQ(s.music.intervalSeconds, c.musicInterval) << c.ini;
    }

    const ShowSettings set = readShowSettings(IniStore(
        dirs.writeFile("set.ini", "[Splash]\nSplashFullScreen=1\nSplashFadeOut=0\n"
                                  "[Music]\nMusicCount=2\nPlayMusicOrder=2\nPlayMusicLoop=0\n")));
    EXPECT_TRUE(set.splash.fullScreen);
    EXPECT_FALSE(set.splash.fade);
    EXPECT_EQ(set.music.count, 2);
    // PlayMusicOrder=2 selects the shuffled order.
    EXPECT_TRUE(set.music.shuffled);
    EXPECT_FALSE(set.music.loop);
}

TEST(ShowRulesTest, ATransitionLastsItsStepsOfTheFrameTimeRoundedUp)
{
    const struct {
        int speed;
        int step;
        // Frames needed to reach 100 percent, rounded up, times 40 ms. For speed 3 the step is 6,
        // and 100 / 6 = 16.7 rounds up to 17 frames, giving 680 ms. Speed 0 is raised to 1 and
        // speed 11 is lowered to 10.
        qint64 ms; // whole frames of 40 ms until 100 percent
    } cases[] = {
        {1, 2, 50 * 40},  {2, 4, 25 * 40},  {3, 6, 17 * 40}, {4, 8, 13 * 40},
        {5, 10, 10 * 40}, {6, 12, 9 * 40},  {7, 14, 8 * 40}, {8, 16, 7 * 40},
        {9, 18, 6 * 40},  {10, 20, 5 * 40}, {0, 2, 50 * 40}, {11, 20, 5 * 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stepForSpeed(c.speed), c.step) << c.speed;
        EXPECT_EQ(transitionLengthMs(c.speed), c.ms) << c.speed;
        // The time-paced progress reaches the end exactly with the last frame, not before.
        EXPECT_EQ(transitionProgress(c.ms, c.ms), 100) << c.speed;
        // One frame before the end, progress must still be under 100.
        EXPECT_LT(transitionProgress(c.ms - kTransitionFrameMs, c.ms), 100) << c.speed;
    }
}

TEST(ShowRulesTest, SpeedStylesOrderAndCaptionPlace)
{
    EXPECT_EQ(stepForSpeed(1), 2);
    EXPECT_EQ(stepForSpeed(2), 4);
    EXPECT_EQ(stepForSpeed(10), 20);
    EXPECT_EQ(stepForSpeed(0), 2);
    EXPECT_EQ(stepForSpeed(99), 20);

    RandomSource random(7);
    const std::vector<int> set = {3, 40, 118};
    // -2 gives style 0. Explicit styles 1..127 are kept as given, 128 falls back to 0, and -1 with
    // an empty set also gives 0.
    EXPECT_EQ(transitionStyleFor(-2, set, random), 0);
    EXPECT_EQ(transitionStyleFor(17, set, random), 17);
    EXPECT_EQ(transitionStyleFor(127, set, random), 127);
    EXPECT_EQ(transitionStyleFor(128, set, random), 0);
    EXPECT_EQ(transitionStyleFor(-1, {}, random), 0);
    for (int i = 0; i < 50; ++i) {
        const int style = transitionStyleFor(-1, set, random);
        EXPECT_TRUE(style == 3 || style == 40 || style == 118) << style;
    }

    EXPECT_EQ(showOrder(4, false, random), (std::vector<int>{0, 1, 2, 3}));
    std::vector<int> shuffled = showOrder(20, true, random);
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    // The shuffle is a permutation of 0..19. With seed 7 it is fixed, so differing from sorted
    // order is a stable check.
    EXPECT_EQ(sorted, showOrder(20, false, random));
    EXPECT_NE(shuffled, sorted);

    // A percent of a length, truncated and capped: 10 percent of 1024 is 102.4, giving 102, and
    // 150 percent of 100 stays 100.
    EXPECT_EQ(captionPixels(50, 1280), 640);
    EXPECT_EQ(captionPixels(10, 1024), 102);
    EXPECT_EQ(captionPixels(150, 100), 100);
    EXPECT_EQ(colorFromColorRef(0x00332211), QColor(0x11, 0x22, 0x33));
}

TEST(ShowSettingsSplashTest, SplashPlaceAndFade)
{
    const QSize screen(1000, 500);
    struct Case {
        QSize picture;
        bool fullScreen;
        QRect expected;
    };
    // Full screen scales to fit while keeping shape and centres the result. 400 by 100 times 2.5
    // is 1000 by 250 at y 125, and 100 by 400 times 1.25 is 125 by 500 at x 437. Otherwise the
    // picture is centred at actual size, unless it is too big, in which case it is also scaled to
    // fit.
    const Case cases[] = {
        {{400, 100}, true, {0, 125, 1000, 250}},
        {{100, 400}, true, {437, 0, 125, 500}},
        {{400, 100}, false, {300, 200, 400, 100}},
        {{2000, 500}, false, {0, 125, 1000, 250}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splashRect(c.picture, screen, c.fullScreen), c.expected) << c.picture.width();

    // Over 3000 ms the fade rises for the first 1000 ms and falls over the last 1000 ms. At 2750
    // ms, (3000 - 2750) / 1000 gives 0.25. Without fading the opacity is always 1.
    EXPECT_DOUBLE_EQ(splashOpacity(0, 3000, true), 0.0);
    EXPECT_DOUBLE_EQ(splashOpacity(500, 3000, true), 0.5);
    EXPECT_DOUBLE_EQ(splashOpacity(1500, 3000, true), 1.0);
    EXPECT_DOUBLE_EQ(splashOpacity(2750, 3000, true), 0.25);
    EXPECT_DOUBLE_EQ(splashOpacity(3000, 3000, true), 0.0);
    EXPECT_DOUBLE_EQ(splashOpacity(0, 3000, false), 1.0);
}

TEST(ShowOrderTest, ShuffledRoundsShowEveryPictureOnceAndNeverOneTwiceInARow)
{
    for (const int count : {2, 3, 7}) {
        RandomSource random{std::uint32_t(count)};
        int previous = -1;
        for (int round = 0; round < 200; ++round) {
            // previous carries the last scene of one round into the next, so a new round never
            // opens with the scene just shown.
            const std::vector<int> order = showOrder(count, true, random, previous);
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, showOrder(count, false, random)) << count << " round " << round;
            EXPECT_NE(order.front(), previous) << count << " round " << round;
            previous = order.back();
        }
    }
    RandomSource random(1);
    // With a single scene, repeating it is the only choice, even right after itself.
    EXPECT_EQ(showOrder(1, true, random, 0), (std::vector<int>{0}));
}

TEST(ShowOrder, EveryValueIsEquallyLikelyAtEveryPosition)
{
    // 40000 shuffles of four scenes, one per seed: each value lands at each position about
    // 10000 times. The bound is about five standard deviations (87), so a fair shuffle never
    // fails it, and a biased one (a swap partner drawn from all four, a value never left in
    // place) misses it by far.
    constexpr int kScenes = 4, kRounds = 40000;
    // Indexed by position first and then by value.
    int counts[kScenes][kScenes] = {};
    for (int seed = 1; seed <= kRounds; ++seed) {
        RandomSource random{std::uint32_t(seed)};
        const std::vector<int> order = showOrder(kScenes, true, random);
        ASSERT_EQ(order.size(), std::size_t(kScenes));
        for (int position = 0; position < kScenes; ++position)
            ++counts[position][order[std::size_t(position)]];
    }
    for (int position = 0; position < kScenes; ++position) {
        for (int value = 0; value < kScenes; ++value)
            EXPECT_NEAR(counts[position][value], kRounds / kScenes, 450)
                << "value " << value << " at position " << position;
    }
}

} // namespace
} // namespace gf::test
