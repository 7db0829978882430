#include "engine/compose.h"
#include "engine/error.h"
#include "engine/randomsource.h"
#include "engine/schedule.h"
#include "engine/show.h"
#include "engine/showsystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

using namespace gf;

namespace
{

constexpr double kFrameMs = 1000.0 / 60;

// Scene n's picture is one colour, 40 x 30; scenes named in `broken` cannot be decoded.
class FakePictures : public ShowPictures
{
public:
    Picture scenePicture(int scene, Size) override
    {
        ++calls;
        if (broken.count(scene))
            throw EngineError("Scene " + std::to_string(scene + 1) + " (broken.jpg) is damaged.");
        return Picture(40, 30, colourOf(scene));
    }
    Picture splashPicture(Size) override { return Picture(20, 10, rgb(255, 255, 255)); }
    Picture backgroundPicture(Size) override { return Picture(4, 4, rgb(0, 0, 200)); }

    static Pixel colourOf(int scene) { return rgb(10 + 40 * scene, 100, 50); }

    std::set<int> broken;
    std::atomic<int> calls{0};
};

class NoGlyphs : public GlyphSource
{
public:
    TextExtent measure(const std::string& text, const CaptionFont&) override
    {
        return TextExtent{int(text.size()) * 6, 10};
    }
    void draw(Picture& target, Point origin, const std::string& text, const CaptionFont&,
              Pixel colour) override
    {
        // A block per letter, so a caption shows.
        for (int y = origin.y; y < origin.y + 10 && y < target.height(); ++y)
            for (int x = origin.x; x < origin.x + int(text.size()) * 6 && x < target.width(); ++x)
                if (x >= 0 && y >= 0)
                    target.setPixel(x, y, colour);
    }
};

class Recorder : public ShowEvents
{
public:
    void sceneAppears(int scene) override { appeared.push_back(scene); }
    void splashEnded() override { ++splashEnds; }
    void report(const std::string& line) override { lines.push_back(line); }
    std::vector<int> appeared;
    std::vector<std::string> lines;
    int splashEnds = 0;
};

ShowSetup setupWith(int scenes, int seconds = 1)
{
    ShowSetup s;
    s.options.imageCount = scenes;
    s.options.random = false;
    s.options.speed = 5;
    s.options.backgroundColor = 0x000000; // black
    for (int n = 0; n < scenes; ++n) {
        EngineScene scene;
        scene.size = 1; // at its own size, in the middle
        scene.duration = seconds;
        scene.transitionMode = 1; // a wipe, not the cut
        s.scenes.push_back(scene);
    }
    s.decodeOnWorker = false;
    return s;
}

struct ShowRun {
    explicit ShowRun(ShowSetup setup, int w = 100, int h = 80)
        : show(std::move(setup), Picture(w, h, rgb(1, 2, 3)), pictures, glyphs, random, &events)
    {
    }
    // Advances frame by frame until `until` ms.
    void to(double until)
    {
        while (now + kFrameMs <= until) {
            now += kFrameMs;
            show.advance(now);
        }
    }
    Pixel centre() const { return show.frame().pixel(50, 40); }

    FakePictures pictures;
    NoGlyphs glyphs;
    RandomSource random{7};
    Recorder events;
    Show show;
    double now = 0;
};

} // namespace

TEST(ShowTest, PlaysTheScenesInOrderEachAfterItsTransitionAndTime)
{
    ShowRun run(setupWith(3));
    run.show.start(0);
    const double transition = double(transitionLengthMs(5));
    const double scene = transition + 1000; // its transition, then a second on screen
    run.to(transition + 500);
    EXPECT_EQ(run.show.currentScene(), 0);
    EXPECT_FALSE(run.show.animating());
    EXPECT_EQ(run.centre(), FakePictures::colourOf(0));
    EXPECT_EQ(run.show.frame().pixel(2, 2), rgb(0, 0, 0)) << "the background around it";
    run.to(3 * scene + 500);
    EXPECT_EQ(run.events.appeared, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(run.centre(), FakePictures::colourOf(0));
}

TEST(ShowTest, ATransitionMovesByTheClockAndEndsOnTime)
{
    ShowRun run(setupWith(1, 5));
    run.show.start(0);
    const double length = double(transitionLengthMs(5));
    run.to(length / 2);
    EXPECT_TRUE(run.show.animating());
    // It began with the first frame; a slow frame: the transition is over all the same.
    run.now = kFrameMs + length + 1;
    run.show.advance(run.now);
    EXPECT_FALSE(run.show.animating());
    EXPECT_EQ(run.centre(), FakePictures::colourOf(0));
    ASSERT_EQ(run.show.stats().scenes.size(), 1u);
    EXPECT_NEAR(run.show.stats().scenes[0].transitionMs, length + 1, 0.001);
}

TEST(ShowTest, PicturesAreMadeReadyOnlyWhileASceneHoldsStill)
{
    ShowSetup setup = setupWith(4, 1);
    setup.decodeOnWorker = true;
    ShowRun run(std::move(setup));
    run.show.start(0);
    // While scene k comes in, no picture after it has been asked for. The clock stands still
    // while the show waits for the worker.
    for (int step = 0; step < 1000000 && run.now < 12000; ++step) {
        if (run.show.waitingForPicture())
            std::this_thread::yield();
        else
            run.now += kFrameMs;
        run.show.advance(run.now);
        if (run.show.animating() && !run.show.waitingForPicture()) {
            // The k-th scene shown comes in: k pictures asked for, none beyond.
            const int shown = int(run.show.stats().scenes.size());
            ASSERT_LE(run.pictures.calls.load(), shown)
                << "a picture decoded during the transition of scene number " << shown;
        }
    }
    EXPECT_GE(run.show.stats().scenes.size(), 6u);
}

TEST(ShowTest, AScenesPictureThatCannotBeShownIsSkippedAndNamed)
{
    ShowRun run(setupWith(3));
    run.pictures.broken = {1};
    run.show.start(0);
    run.to(3000);
    EXPECT_EQ(run.events.appeared, (std::vector<int>{0, 2, 0}));
    ASSERT_FALSE(run.events.lines.empty());
    EXPECT_EQ(run.events.lines[0], "Scene 2 (broken.jpg) is damaged.");
    EXPECT_FALSE(run.show.over());
}

TEST(ShowTest, AShowWithNoPictureItCanShowEndsWithOne)
{
    ShowRun run(setupWith(2));
    run.pictures.broken = {0, 1};
    run.show.start(0);
    run.to(100);
    EXPECT_TRUE(run.show.over());
    EXPECT_EQ(run.show.exitCode(), 1);
    ASSERT_EQ(run.events.lines.size(), 3u);
    EXPECT_EQ(run.events.lines.back(), kNoPictureCanBeShown);
    EXPECT_TRUE(run.events.appeared.empty());
}

TEST(ShowTest, StatisticsCountEveryIntervalInFractionsOfAMillisecondAndTheWaitBeforeATransition)
{
    ShowRun run(setupWith(2, 1));
    run.show.start(0);
    const double length = double(transitionLengthMs(5));
    run.to(length + 1000 + 10); // scene 1's transition is due at length + 1000 (after a frame)
    // Scene 2 comes half a second late: a stall the screen saw.
    const double due = run.show.wakeAtMs();
    run.now = due + 500;
    run.show.advance(run.now);
    run.to(run.now + length);
    const ShowStats& stats = run.show.stats();
    ASSERT_FALSE(stats.frameIntervalsMs.empty());
    double worst = 0;
    int paced = 0;
    for (double interval : stats.frameIntervalsMs) {
        worst = std::max(worst, interval);
        paced += std::abs(interval - kFrameMs) < 0.01;
    }
    EXPECT_GE(worst, 500.0);
    EXPECT_GT(paced, 10) << "intervals of 16.67 ms, not whole milliseconds";
    run.show.finish(run.now + 250);
    EXPECT_TRUE(stats.scenes.back().ended);
    EXPECT_NE(statsReport(stats).find("Worst frame interval: 5"), std::string::npos);
}

TEST(ShowTest, TheSplashFadesInOverTheBackgroundThenTheScenesCome)
{
    ShowSetup setup = setupWith(1);
    setup.hasSplash = true;
    setup.hasBackground = true;
    setup.options.backgroundMode = 2;
    setup.options.splashSeconds = 3;
    setup.options.splashFade = true;
    ShowRun run(std::move(setup));
    run.show.start(0);
    EXPECT_TRUE(run.show.showingSplash());
    const Box whole = run.show.advance(run.now = kFrameMs);
    EXPECT_EQ(whole, Box::fromSize(0, 0, 100, 80)) << "the first frame is drawn whole";
    EXPECT_EQ(run.show.frame().pixel(1, 1), rgb(0, 0, 200)) << "the background picture, tiled";
    run.to(1500); // half way: the splash fully in
    EXPECT_EQ(run.centre(), rgb(255, 255, 255));
    EXPECT_EQ(run.events.splashEnds, 0);
    run.to(3100);
    EXPECT_FALSE(run.show.showingSplash());
    EXPECT_EQ(run.events.splashEnds, 1);
    EXPECT_EQ(run.events.appeared, (std::vector<int>{0}));
}

TEST(ShowTest, ClearingTheOldPictureGoesToTheBackgroundBeforeTheNextScene)
{
    ShowSetup setup = setupWith(2, 1);
    setup.options.clearOldImage = true;
    ShowRun run(std::move(setup));
    run.show.start(0);
    const double length = double(transitionLengthMs(5));
    run.to(length + 1000 + length + kFrameMs * 2); // scene 2's first transition is over
    EXPECT_EQ(run.show.currentScene(), 1);
    EXPECT_EQ(run.centre(), rgb(0, 0, 0)) << "the old picture cleared to the background";
    run.to(run.now + length + kFrameMs);
    EXPECT_EQ(run.centre(), FakePictures::colourOf(1));
}

TEST(ShowTest, CaptionsAreDrawnOnTheScene)
{
    ShowSetup setup = setupWith(1);
    EngineScene& scene = setup.scenes[0];
    scene.showCaption = true;
    scene.caption = "Hi";
    scene.fontColor = 0x0000ff; // red as a colour reference
    scene.captionPosition = 0;  // top left, 8 pixels in
    ShowRun run(std::move(setup));
    run.show.start(0);
    run.to(3000);
    EXPECT_EQ(run.show.frame().pixel(9, 9), rgb(255, 0, 0));
}

TEST(ShowTest, AFrameOfAnotherSizeIsDrawnWholeAndTheShowGoesOn)
{
    ShowRun run(setupWith(2));
    run.show.start(0);
    run.to(2000);
    const int scene = run.show.currentScene();
    run.show.setFrame(Picture(60, 50));
    const Box whole = run.show.advance(run.now += kFrameMs);
    EXPECT_EQ(whole, Box::fromSize(0, 0, 60, 50));
    run.to(run.now + 1000);
    EXPECT_EQ(run.show.currentScene(), scene) << "the scene on screen comes again";
    EXPECT_EQ(run.show.frame().pixel(30, 25), FakePictures::colourOf(scene));
}

TEST(ComposeTest, ScalingKeepsAFlatColourAndAveragesWhenItShrinks)
{
    const Picture flat(37, 23, rgb(200, 100, 50));
    for (const Size size : {Size{10, 7}, Size{111, 70}, Size{1, 1}}) {
        const Picture scaled = scaledPicture(flat, size);
        ASSERT_EQ(scaled.width(), size.width);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                ASSERT_EQ(scaled.pixel(x, y), rgb(200, 100, 50)) << size.width;
    }
    Picture checker(2, 2);
    checker.setPixel(0, 0, rgb(0, 0, 0));
    checker.setPixel(1, 1, rgb(0, 0, 0));
    checker.setPixel(1, 0, rgb(200, 200, 200));
    checker.setPixel(0, 1, rgb(200, 200, 200));
    EXPECT_EQ(scaledPicture(checker, Size{1, 1}).pixel(0, 0), rgb(100, 100, 100));
}

TEST(ComposeTest, TransparentPixelsShowWhatIsBelow)
{
    Picture target(4, 1, rgb(0, 0, 0));
    Picture over(4, 1);
    over.setPixel(0, 0, 0x00ff0000u); // clear
    over.setPixel(1, 0, 0x80ff0000u); // half
    over.setPixel(2, 0, 0xffff0000u); // opaque
    over.setPixel(3, 0, 0xffff0000u);
    drawPicture(target, over, Point{0, 0});
    EXPECT_EQ(target.pixel(0, 0), rgb(0, 0, 0));
    EXPECT_NEAR(redOf(target.pixel(1, 0)), 128, 1);
    EXPECT_EQ(target.pixel(2, 0), rgb(255, 0, 0));
    drawPicture(target, Picture(2, 2, rgb(9, 9, 9)), Point{3, -1}); // clipped, no crash
    EXPECT_EQ(target.pixel(3, 0), rgb(9, 9, 9));
}
