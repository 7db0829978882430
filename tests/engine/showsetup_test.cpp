// What a show plays, read from the project as every player reads it, and the rules of its
// schedule: transition lengths and styles, the order of scenes, the splash and the colours.
#include "engine/colourreference.h"
#include "engine/profileini.h"
#include "engine/randomsource.h"
#include "engine/schedule.h"
#include "engine/show.h"
#include "engine/showoptions.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

// Only File0 keys are given although ImageCount is 2, so scene 1 shows the values a scene gets
// with no keys at all, and the options left unset show their defaults.
TEST(ShowSetupTest, ReadsScenesAndOptionsWithTheirDefaults)
{
    // Colours are colour references with red in the low byte: FontColor=255 reads as pure red, and
    // BackgroundColor=16711680 (0x00FF0000) as pure blue. The keys 5=0 and 119=0 under
    // [Transition] switch those two styles off.
    const ProfileIni ini("[Picture]\nImageCount=2\nShowImageRandomly=0\nClearOldImage=1\n"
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
    const ShowSetup s = readShowSetup(ini);
    ASSERT_EQ(s.scenes.size(), 2u);
    const EngineScene& a = s.scenes[0];
    EXPECT_EQ(a.size, 1);
    // SceneDuration=7 comes back as 7 through sceneSeconds, whatever unit the scene stores its
    // duration in.
    EXPECT_EQ(sceneSeconds(a.duration), 7);
    EXPECT_EQ(a.caption, "Hello");
    EXPECT_FALSE(a.showCaption);
    EXPECT_EQ(a.captionFontName, "Serif");
    EXPECT_EQ(a.captionFontSize, 20);
    EXPECT_TRUE(a.bold);
    EXPECT_FALSE(a.italic);
    // 255 is 0x000000FF, all of it in the red byte.
    EXPECT_EQ(pixelOfColourReference(a.fontColor), rgb(255, 0, 0));
    EXPECT_EQ(a.captionPosition, 6);
    EXPECT_EQ(a.captionX, 50);
    EXPECT_EQ(a.captionY, 25);
    // TransitionMode=17 is kept as is, a fixed style for this scene.
    EXPECT_EQ(a.transitionMode, 17);
    // Scene 1 has no keys: the values of a new scene.
    const EngineScene& b = s.scenes[1];
    // The values below are those of a scene that has no keys: size 3, 3 seconds, caption shown
    // with a shadow in 12-point Arial, white.
    EXPECT_EQ(b.size, 3);
    EXPECT_EQ(sceneSeconds(b.duration), 3);
    EXPECT_TRUE(b.showCaption);
    EXPECT_TRUE(b.captionShadow);
    EXPECT_EQ(b.captionFontName, "Arial");
    EXPECT_EQ(b.captionFontSize, 12);
    EXPECT_EQ(pixelOfColourReference(b.fontColor), rgb(255, 255, 255));
    // -1 is the mode transitionStyleFor treats as a draw from the enabled set, as the checks
    // further down show.
    EXPECT_EQ(b.transitionMode, -1);

    const ShowOptions& o = s.options;
    EXPECT_FALSE(o.random);
    EXPECT_TRUE(o.clearOldImage);
    // TransitionStep is read into speed, which stepForSpeed and transitionLengthMs later turn into
    // a percentage step and a length.
    EXPECT_EQ(o.speed, 5);
    // Random transitions are drawn from 1..127 without 5 and 119; the cut, 0, never.
    EXPECT_EQ(std::count(o.transitions.begin() + 1, o.transitions.end(), true), 125);
    EXPECT_FALSE(o.transitions[0]);
    EXPECT_FALSE(o.transitions[5]);
    EXPECT_FALSE(o.transitions[119]);
    EXPECT_TRUE(o.transitions[118]);
    EXPECT_EQ(o.backgroundMode, 2);
    // 16711680 is 0x00FF0000: the third byte of a colour reference is blue.
    EXPECT_EQ(pixelOfColourReference(o.backgroundColor), rgb(0, 0, 255));
    EXPECT_EQ(o.backgroundImageMode, 2);
    // Only ExitOnMouseMove is set in the INI; a click and a key still end the show by default.
    EXPECT_FALSE(o.exitOnMouseMove);
    EXPECT_TRUE(o.exitOnMouseClick);
    EXPECT_TRUE(o.exitOnKeyPress);
}

TEST(ShowSetupTest, SplashAndMusicAreReadWithinTheirBounds)
{
    // An empty INI gives every default at once.
    const ShowOptions none = readShowSetup(ProfileIni("")).options;
    EXPECT_EQ(none.splashFullScreen, 0);
    EXPECT_EQ(none.splashSeconds, 3);
    EXPECT_TRUE(none.splashFade);
    EXPECT_EQ(none.musicCount, 0);
    // Order 2 is the shuffled order, as the music tests set it, so by default the music is not
    // shuffled.
    EXPECT_NE(none.musicOrder, 2);
    EXPECT_TRUE(none.musicLoop);
    EXPECT_EQ(none.musicPause, 3);
    EXPECT_EQ(none.monitors, 0);

    struct Case {
        const char* ini;
        int splashSeconds;
        int musicPause;
        int monitors;
    };
    // Each row gives a value out of bounds or a value within them. SplashInterval is held to 1..10
    // (20 gives 10, 0 gives 1), PlayMusicInterval to 0..kMaxMusicPause (-5 gives 0), and Monitors
    // to 0..3 (-1 gives 0, 9 gives 3).
    const Case cases[] = {
        {"[Splash]\nSplashInterval=20\n[Music]\nPlayMusicInterval=-5\n[Picture]\nMonitors=-1\n", 10,
         0, 0},
        {"[Splash]\nSplashInterval=0\n[Music]\nPlayMusicInterval=99999\n"
         "[Picture]\nMonitors=9\n",
         1, kMaxMusicPause, 3},
        {"[Splash]\nSplashInterval=7\n[Music]\nPlayMusicInterval=12\n[Picture]\nMonitors=2\n", 7,
         12, 2},
    };
    for (const Case& c : cases) {
        const ShowOptions o = readShowSetup(ProfileIni(c.ini)).options;
        EXPECT_EQ(o.splashSeconds, c.splashSeconds) << c.ini;
        EXPECT_EQ(o.musicPause, c.musicPause) << c.ini;
        EXPECT_EQ(o.monitors, c.monitors) << c.ini;
    }

    // Every splash and music key is set away from its default, to show that each one is read.
    const ShowOptions set =
        readShowSetup(ProfileIni("[Splash]\nSplashFullScreen=1\nSplashFadeOut=0\n"
                                 "[Music]\nMusicCount=2\nPlayMusicOrder=2\nPlayMusicLoop=0\n"))
            .options;
    EXPECT_EQ(set.splashFullScreen, 1);
    EXPECT_FALSE(set.splashFade);
    EXPECT_EQ(set.musicCount, 2);
    EXPECT_EQ(set.musicOrder, 2);
    EXPECT_FALSE(set.musicLoop);
}

// The step is twice the speed, with the speed held to 1..10. The length is 100 divided by the
// step, rounded up to whole frames. Speed 3 gives a step of 6, and 100 / 6 = 16.7 rounds up to 17
// frames (680 ms). Speed 8 gives a step of 16: 6.25 rounds up to 7 frames (280 ms).
TEST(ShowRulesTest, ATransitionLastsItsStepsOfTheFrameTimeRoundedUp)
{
    const struct {
        int speed;
        int step;
        std::int64_t ms; // whole frames of 40 ms until 100 percent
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
        // One frame before the end must still fall short of 100. Otherwise the last frame would
        // repeat a finished picture.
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
    // Modes below -1 or above 127 fall back to 0, the cut, and so does -1 when no style is
    // enabled.
    EXPECT_EQ(transitionStyleFor(-2, set, random), 0);
    EXPECT_EQ(transitionStyleFor(17, set, random), 17);
    EXPECT_EQ(transitionStyleFor(127, set, random), 127);
    EXPECT_EQ(transitionStyleFor(128, set, random), 0);
    EXPECT_EQ(transitionStyleFor(-1, {}, random), 0);
    for (int i = 0; i < 50; ++i) {
        const int style = transitionStyleFor(-1, set, random);
        EXPECT_TRUE(style == 3 || style == 40 || style == 118) << style;
    }

    // Unshuffled, the order is simply 0..n-1. Shuffled, it must hold the same numbers. It must
    // also differ from 0..19, which a fair shuffle of 20 matches only once in 20! draws.
    EXPECT_EQ(showOrder(4, false, random), (std::vector<int>{0, 1, 2, 3}));
    std::vector<int> shuffled = showOrder(20, true, random);
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, showOrder(20, false, random));
    EXPECT_NE(shuffled, sorted);

    // The caption place is a percentage of the extent, truncated and capped at the whole extent:
    // 10 % of 1024 is 102.4, which gives 102, and 150 % of 100 gives 100.
    EXPECT_EQ(captionPixels(50, 1280), 640);
    EXPECT_EQ(captionPixels(10, 1024), 102);
    EXPECT_EQ(captionPixels(150, 100), 100);
    // A colour reference is laid out as 0x00BBGGRR.
    EXPECT_EQ(pixelOfColourReference(0x00332211), rgb(0x11, 0x22, 0x33));
    EXPECT_EQ(pixelOfColourReference(0x7f332211), rgb(0x11, 0x22, 0x33))
        << "the top byte is no colour";
    EXPECT_EQ(colourReferenceOf(0x11, 0x22, 0x33), 0x00332211);
}

TEST(ShowSplashTest, SplashPlaceAndFade)
{
    const Size screen{1000, 500};
    struct Case {
        Size picture;
        bool fullScreen;
        Box expected;
    };
    // With full screen, the picture is scaled to fit and centred. 400x100 becomes 1000x250 at top
    // (500 - 250) / 2 = 125. 100x400 becomes 125x500 at left (1000 - 125) / 2 = 437.5, which gives
    // 437. Without full screen, the picture keeps its own size, centred, unless it is too large;
    // then 2000x500 shrinks to fit as in the first row.
    const Case cases[] = {
        {{400, 100}, true, Box::fromSize(0, 125, 1000, 250)},
        {{100, 400}, true, Box::fromSize(437, 0, 125, 500)},
        {{400, 100}, false, Box::fromSize(300, 200, 400, 100)},
        {{2000, 500}, false, Box::fromSize(0, 125, 1000, 250)},
    };
    for (const Case& c : cases) {
        const Box b = splashBox(c.picture, screen, c.fullScreen);
        EXPECT_TRUE(b.l == c.expected.l && b.t == c.expected.t && b.r == c.expected.r &&
                    b.b == c.expected.b)
            << c.picture.width;
    }

    // Opacity ramps up at the start and down at the end. 500 ms into a 3000 ms splash gives 0.5,
    // and 250 ms before the end gives 0.25, so each ramp spans 1000 ms here.
    EXPECT_DOUBLE_EQ(splashOpacity(0, 3000, true), 0.0);
    EXPECT_DOUBLE_EQ(splashOpacity(500, 3000, true), 0.5);
    EXPECT_DOUBLE_EQ(splashOpacity(1500, 3000, true), 1.0);
    EXPECT_DOUBLE_EQ(splashOpacity(2750, 3000, true), 0.25);
    EXPECT_DOUBLE_EQ(splashOpacity(3000, 3000, true), 0.0);
    // Without the fade, the splash is fully opaque from its first moment.
    EXPECT_DOUBLE_EQ(splashOpacity(0, 3000, false), 1.0);
}

TEST(ShowOrderTest, ShuffledRoundsShowEveryPictureOnceAndNeverOneTwiceInARow)
{
    for (const int count : {2, 3, 7}) {
        RandomSource random{std::uint32_t(count)};
        int previous = -1;
        for (int round = 0; round < 200; ++round) {
            // Passing the previous round's last picture keeps the next round from opening with it,
            // so no picture appears twice in a row across rounds.
            const std::vector<int> order = showOrder(count, true, random, previous);
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, showOrder(count, false, random)) << count << " round " << round;
            EXPECT_NE(order.front(), previous) << count << " round " << round;
            previous = order.back();
        }
    }
    RandomSource random(1);
    // With a single picture, that rule cannot hold, and the one picture is shown again.
    EXPECT_EQ(showOrder(1, true, random, 0), (std::vector<int>{0}));
}

TEST(ShowOrder, EveryValueIsEquallyLikelyAtEveryPosition)
{
    // 40000 shuffles of four scenes, one per seed: each value lands at each position about
    // 10000 times. The bound is about five standard deviations (87), so a fair shuffle never
    // fails it, and a biased one (a swap partner drawn from all four, a value never left in
    // place) misses it by far.
    constexpr int kScenes = 4, kRounds = 40000;
    // counts[position][value] tallies how often each value lands at each position.
    int counts[kScenes][kScenes] = {};
    for (int seed = 1; seed <= kRounds; ++seed) {
        RandomSource random{std::uint32_t(seed)};
        const std::vector<int> order = showOrder(kScenes, true, random);
        ASSERT_EQ(order.size(), std::size_t(kScenes));
        for (int position = 0; position < kScenes; ++position)
            ++counts[position][order[std::size_t(position)]];
    }
    for (int position = 0; position < kScenes; ++position) {
        // 450 is a little over five times sqrt(40000 × 1/4 × 3/4) ≈ 86.6, the standard deviation
        // of each count.
        for (int value = 0; value < kScenes; ++value)
            EXPECT_NEAR(counts[position][value], kRounds / kScenes, 450)
                << "value " << value << " at position " << position;
    }
}

} // namespace
} // namespace gf::test
