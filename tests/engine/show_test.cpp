#include "engine/compose.h"
#include "engine/error.h"
#include "engine/motion.h"
#include "engine/randomsource.h"
#include "engine/scenecaption.h"
#include "engine/schedule.h"
#include "engine/show.h"
#include "engine/showsystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <iterator>
#include <map>
#include <set>
#include <thread>

using namespace gf;

namespace
{

constexpr double kFrameMs = 1000.0 / 60;

// Scene n's picture is one colour, 40 x 30, or for scenes named in `gradients` a gradient of
// 60 x 40; scenes named in `broken` cannot be decoded.
class FakePictures : public ShowPictures
{
public:
    Picture scenePicture(int scene, Size) override
    {
        ++calls;
        if (broken.count(scene))
            throw EngineError("Scene " + std::to_string(scene + 1) + " (broken.jpg) is damaged.");
        if (gradients.count(scene))
            return gradient();
        return Picture(40, 30, colourOf(scene));
    }
    Picture splashPicture(Size) override { return Picture(20, 10, rgb(255, 255, 255)); }
    Picture backgroundPicture(Size) override { return Picture(4, 4, rgb(0, 0, 200)); }

    static Pixel colourOf(int scene) { return rgb(10 + 40 * scene, 100, 50); }
    // Every pixel another colour, so that where a moving picture shows can be told apart.
    static Picture gradient()
    {
        Picture p(60, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                p.setPixel(x, y, rgb(x * 4, y * 6, 128));
        return p;
    }

    std::set<int> broken;
    std::set<int> gradients;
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

// Channels apart by at most `tolerance`.
bool near(Pixel a, Pixel b, int tolerance)
{
    return std::abs(redOf(a) - redOf(b)) <= tolerance &&
           std::abs(greenOf(a) - greenOf(b)) <= tolerance &&
           std::abs(blueOf(a) - blueOf(b)) <= tolerance;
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

// A player without threads makes each scene ready when it chooses: the show waits for it, and
// no picture is decoded inside advance().
TEST(ShowTest, MadeWhenAskedAScenePicturesAreDecodedOnlyByThePlayer)
{
    ShowSetup setup = setupWith(2);
    setup.makeWhenAsked = true;
    ShowRun run(std::move(setup));
    run.show.start(0);
    EXPECT_EQ(run.show.sceneAsked(), 0);
    run.to(500);
    EXPECT_EQ(run.pictures.calls, 0) << "advance() decodes nothing";
    EXPECT_EQ(run.show.currentScene(), -1);
    EXPECT_TRUE(run.show.waitingForPicture());
    EXPECT_TRUE(run.show.makeAskedScene());
    EXPECT_FALSE(run.show.makeAskedScene()) << "made once";
    EXPECT_EQ(run.show.sceneAsked(), -1);
    EXPECT_EQ(run.pictures.calls, 1);
    run.to(520);
    EXPECT_TRUE(run.show.inTransition());
    EXPECT_EQ(run.show.currentScene(), 0);
    // The next scene is asked for once the transition is over, and waits until it is made.
    run.to(500 + double(transitionLengthMs(5)) + 100);
    EXPECT_FALSE(run.show.inTransition());
    EXPECT_EQ(run.show.sceneAsked(), 1);
    run.to(5000);
    EXPECT_EQ(run.show.currentScene(), 0);
    EXPECT_TRUE(run.show.makeAskedScene());
    run.to(5100);
    EXPECT_EQ(run.show.currentScene(), 1);
    EXPECT_EQ(run.pictures.calls, 2);
}

// The viewer goes on to the next scene at once, or back to the one before, and the show goes on
// from there in its order.
TEST(ShowTest, TheViewerSkipsToTheNextSceneOrBackToTheOneBefore)
{
    ShowRun run(setupWith(3, 5));
    run.show.start(0);
    const double transition = double(transitionLengthMs(5));
    run.to(transition + 100);
    EXPECT_FALSE(run.show.skip(run.now, true)) << "nothing was shown before the first scene";
    EXPECT_TRUE(run.show.skip(run.now, false));
    run.to(run.now + 50);
    EXPECT_EQ(run.show.currentScene(), 1) << "the next scene comes at once";
    EXPECT_FALSE(run.show.skip(run.now, false)) << "not during its transition";
    run.to(run.now + transition + 100);
    EXPECT_TRUE(run.show.skip(run.now, true));
    run.to(run.now + 50);
    EXPECT_EQ(run.show.currentScene(), 0) << "back to the scene before";
    run.to(run.now + transition + 5100);
    EXPECT_EQ(run.events.appeared, (std::vector<int>{0, 1, 0, 1}));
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

TEST(ShowTest, TheWorkerSaysWhenItHasMadeASceneReady)
{
    ShowSetup setup = setupWith(2);
    setup.decodeOnWorker = true;
    std::promise<void> readyPromise;
    std::future<void> ready = readyPromise.get_future();
    std::atomic<int> calls{0};
    setup.sceneReady = [&] {
        if (calls++ == 0)
            readyPromise.set_value();
    };
    ShowRun run(std::move(setup));
    run.show.start(0);
    ASSERT_EQ(ready.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // What it said is so: the first scene's transition begins at the next frame.
    run.show.advance(run.now += kFrameMs);
    EXPECT_EQ(run.show.stats().scenes.size(), 1u);
    EXPECT_GE(calls.load(), 1);
}

TEST(ShowTest, TheWorkerSaysOnceWhenItWorksAheadOfTheShow)
{
    ShowSetup setup = setupWith(3);
    setup.decodeOnWorker = true;
    std::atomic<int> readyCalls{0};
    std::atomic<int> aheadCalls{0};
    std::atomic<int> readyBeforeAhead{-1};
    std::promise<std::thread::id> aheadThread;
    std::future<std::thread::id> ahead = aheadThread.get_future();
    setup.sceneReady = [&] { ++readyCalls; };
    setup.workerAhead = [&] {
        if (aheadCalls++ == 0) {
            readyBeforeAhead = readyCalls.load();
            aheadThread.set_value(std::this_thread::get_id());
        }
    };
    ShowRun run(std::move(setup));
    run.show.start(0);
    ASSERT_EQ(ahead.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // On the worker, once the first scene was made: the wait for the first scene is never
    // at a lower priority.
    EXPECT_NE(ahead.get(), std::this_thread::get_id());
    EXPECT_EQ(readyBeforeAhead.load(), 1);
    // Further scenes do not say it again.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (run.show.stats().scenes.size() < 3 && std::chrono::steady_clock::now() < giveUp)
        run.show.advance(run.now += kFrameMs);
    ASSERT_EQ(run.show.stats().scenes.size(), 3u);
    EXPECT_EQ(aheadCalls.load(), 1);
}

TEST(ShowTest, TheFirstTransitionComesOverTheBackgroundWhateverANewFrameHeld)
{
    ShowSetup setup = setupWith(1);
    for (EngineScene& scene : setup.scenes)
        scene.transitionMode = 5; // reveal from left
    ShowRun run(std::move(setup));
    run.show.start(0);
    // The player hands over another frame of the same size before the first scene, holding
    // something else than the background.
    run.show.setFrame(Picture(100, 80, rgb(200, 0, 0)));
    const double length = double(transitionLengthMs(5));
    run.to(length / 2);
    ASSERT_EQ(run.show.stats().scenes.size(), 1u);
    // Halfway: the right-hand side is still the background, black, everywhere.
    for (int y = 0; y < 80; ++y)
        for (int x = 90; x < 100; ++x)
            ASSERT_EQ(run.show.frame().pixel(x, y), rgb(0, 0, 0)) << x << "," << y;
}

TEST(ShowTest, AFrameWhoseStyleReachesNoNewPixelIsCountedAndPutsNothing)
{
    ShowSetup setup = setupWith(2);
    setup.options.speed = 1; // a slow transition: often less than a column a frame
    for (EngineScene& scene : setup.scenes)
        scene.transitionMode = 5; // reveal from left
    ShowRun run(std::move(setup), 40, 30);
    run.show.start(0);
    int empty = 0;
    int changedOutside = 0;
    Picture before = run.show.frame().copy();
    while (run.show.stats().scenes.size() < 2 || run.show.animating()) {
        run.now += kFrameMs;
        const int frames = run.show.stats().frames;
        const Box box = run.show.advance(run.now);
        const bool drawn = run.show.stats().frames > frames;
        const Picture& after = run.show.frame();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                changedOutside += after.pixel(x, y) != before.pixel(x, y) && !box.contains(x, y);
        empty += drawn && box.isEmpty();
        before = after.copy();
        ASSERT_LT(run.now, 60000);
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(empty, 0);
    EXPECT_EQ(run.show.stats().unchangedFrames, empty);
    int byScene = 0;
    for (const ShowStats::Scene& scene : run.show.stats().scenes)
        byScene += scene.unchangedFrames;
    EXPECT_EQ(byScene, empty);
    EXPECT_NE(statsReport(run.show.stats())
                  .find("Frames that changed nothing on screen: " + std::to_string(empty)),
              std::string::npos);
}

TEST(ShowTest, FramesThatRedrawEveryPixelMayBeDrawnIntoAnotherFrameWhateverItHeld)
{
    // The fade, a pivot, a wipe and another pivot, in turn.
    ShowSetup setup = setupWith(4);
    const int styles[] = {118, 119, 1, 122};
    for (int n = 0; n < 4; ++n)
        setup.scenes[std::size_t(n)].transitionMode = styles[n];
    ShowRun one(setup);
    ShowRun two(setup);
    // The player's way with two frames: a frame that redraws every pixel goes into the frame
    // not shown last, which holds something older (here, a colour no scene has); the box each
    // advance() returns is what the screen takes of the frame drawn.
    Picture frames[2] = {two.show.frame(), Picture(100, 80, rgb(255, 0, 255))};
    int drawingInto = 0;
    Picture screen(100, 80, rgb(1, 2, 3));
    one.show.start(0);
    two.show.start(0);
    int alternated = 0;
    while (one.show.stats().scenes.size() < 5) {
        one.now += kFrameMs;
        two.now = one.now;
        one.show.advance(one.now);
        if (two.show.redrawsEveryPixelAt(two.now)) {
            drawingInto = 1 - drawingInto;
            frames[drawingInto].fill(rgb(255, 0, 255));
            two.show.setFrame(frames[drawingInto]);
            ++alternated;
        }
        const Box box = two.show.advance(two.now);
        copyBox(screen, two.show.frame(), box);
        ASSERT_TRUE(two.show.frame().samePixels(one.show.frame())) << "at " << one.now << " ms";
        ASSERT_TRUE(screen.samePixels(one.show.frame())) << "on screen at " << one.now << " ms";
        ASSERT_LT(one.now, 60000);
    }
    // Every frame of the fade and of the pivots but their first and last.
    const int framesEach = int(double(transitionLengthMs(5)) / kFrameMs);
    EXPECT_GE(alternated, 3 * (framesEach - 2));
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

// Round after round of a shuffled show, for several sizes and seeds: each round is every scene
// once, and no scene comes twice in a row, across the rounds included.
TEST(ShowTest, AShuffledShowNeverOpensARoundWithTheSceneTheRoundBeforeEndedOn)
{
    constexpr int kRounds = 40;
    for (int scenes : {2, 3, 5}) {
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE(std::to_string(scenes) + " scenes, seed " + std::to_string(seed));
            ShowSetup setup = setupWith(scenes, 0); // no time on screen: one scene a frame
            setup.options.random = true;
            for (EngineScene& scene : setup.scenes)
                scene.transitionMode = 0; // the cut
            ShowRun run(std::move(setup));
            run.random.seed(seed);
            run.show.start(0);
            const std::size_t wanted = std::size_t(scenes * kRounds);
            for (int frame = 0; frame < 100000 && run.events.appeared.size() < wanted; ++frame)
                run.show.advance(run.now += kFrameMs);
            const std::vector<int>& shown = run.events.appeared;
            ASSERT_GE(shown.size(), wanted);
            std::vector<int> every(std::size_t(scenes), 0);
            for (int n = 0; n < scenes; ++n)
                every[std::size_t(n)] = n;
            for (std::size_t round = 0; round < std::size_t(kRounds); ++round) {
                std::vector<int> order(shown.begin() + std::ptrdiff_t(round * std::size_t(scenes)),
                                       shown.begin() +
                                           std::ptrdiff_t((round + 1) * std::size_t(scenes)));
                std::sort(order.begin(), order.end());
                ASSERT_EQ(order, every) << "round " << round << " is every scene once";
            }
            for (std::size_t i = 1; i < wanted; ++i)
                ASSERT_NE(shown[i], shown[i - 1]) << "scene number " << i << " came twice in a row";
        }
    }
}

// A show of still and moving scenes, captioned or not, each scene's caption at another place in
// another colour. While each scene holds, the frame is the background, the scene's picture and
// its own caption, and nothing else: no caption, picture or motion of the scene before stays.
TEST(ShowTest, EverySceneShowsItsOwnCaptionAndNothingOfTheSceneBefore)
{
    struct Kind {
        bool captioned;
        Motion motion;
        int position; // where its caption goes
        int colour;   // its caption's colour reference
    };
    const Kind kinds[] = {
        {true, Motion::None, 0, 0x0000ff},    // captioned, still
        {false, Motion::None, 0, 0},          // still after a captioned still one
        {true, Motion::ZoomIn, 2, 0x00ff00},  // captioned, moving
        {false, Motion::None, 0, 0},          // still after a captioned moving one
        {false, Motion::PanLeft, 0, 0},       // moving, no caption
        {true, Motion::None, 5, 0xff0000},    // captioned still after a moving one
        {true, Motion::PanUp, 3, 0x00ffff},   // captioned moving after a captioned still one
        {true, Motion::ZoomOut, 1, 0xff00ff}, // captioned moving after a captioned moving one
        {false, Motion::None, 0, 0},          // still after it
    };
    const int count = int(std::size(kinds));
    for (bool clearing : {false, true}) {
        SCOPED_TRACE(clearing ? "clearing the old picture first" : "straight to the next");
        ShowSetup setup = setupWith(count, 2);
        setup.options.clearOldImage = clearing;
        for (int n = 0; n < count; ++n) {
            EngineScene& scene = setup.scenes[std::size_t(n)];
            scene.showCaption = kinds[n].captioned;
            scene.caption = "Scene " + std::to_string(n);
            scene.captionPosition = kinds[n].position;
            scene.fontColor = kinds[n].colour;
            scene.motion = int(kinds[n].motion);
            scene.motionAmount = 20;
        }
        const std::vector<EngineScene> scenes = setup.scenes;
        ShowRun run(std::move(setup));
        run.show.start(0);
        const double length = double(transitionLengthMs(5));
        for (int n = 0; n < count; ++n) {
            SCOPED_TRACE("scene " + std::to_string(n));
            while (run.events.appeared.size() < std::size_t(n + 1) && run.now < 100000)
                run.show.advance(run.now += kFrameMs);
            ASSERT_EQ(run.show.currentScene(), n);
            // Its transitions (two when the old picture is cleared first) are over; it holds.
            run.to(run.now + 2 * length + 100);
            // What the scene shows alone: its one-colour picture in the middle (a pan or zoom of
            // one colour is that colour) and its caption.
            Picture alone(100, 80, rgb(0, 0, 0));
            drawPicture(alone, Picture(40, 30, FakePictures::colourOf(n)), Point{30, 25});
            if (kinds[n].captioned)
                drawCaption(alone, sceneCaption(scenes[std::size_t(n)], Size{100, 80}), run.glyphs);
            EXPECT_TRUE(run.show.frame().samePixels(alone));
        }
    }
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

TEST(ComposeTest, ScalingKeepsASlopeWhereItLiesAndEveryChannelApart)
{
    // Red grows across, green grows down, blue falls across: a word holds bright and dark
    // channels side by side, and a filter that keeps straight slopes puts each target pixel's
    // value where its centre falls on the source.
    const int W = 1500, H = 1000;
    Picture source(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            source.setPixel(x, y,
                            rgb(x * 255 / (W - 1), y * 255 / (H - 1), 255 - x * 255 / (W - 1)));
    // Over a megapixel the scaler works in two bands of rows at once.
    for (const Size size : {Size{1440, 960}, Size{750, 500}, Size{400, 270}, Size{180, 121}}) {
        const Picture scaled = scaledPicture(source, size);
        const double sx = double(W) / size.width, sy = double(H) / size.height;
        // Away from the edges, where the filter is whole.
        for (int y = 4; y < size.height - 4; ++y) {
            for (int x = 4; x < size.width - 4; ++x) {
                const double cx = (x + 0.5) * sx - 0.5, cy = (y + 0.5) * sy - 0.5;
                const Pixel p = scaled.pixel(x, y);
                ASSERT_NEAR(redOf(p), cx * 255 / (W - 1), 1.5) << size.width << " at " << x;
                ASSERT_NEAR(greenOf(p), cy * 255 / (H - 1), 1.5) << size.width << " at " << y;
                ASSERT_NEAR(blueOf(p), 255 - cx * 255 / (W - 1), 1.5) << size.width << " at " << x;
                ASSERT_EQ(alphaOf(p), 255);
            }
        }
    }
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

namespace
{

// Where the 60 x 40 gradient goes at its own size in the middle of the 100 x 80 frame.
constexpr Box kGradientBox{20, 20, 80, 60};

// The 100 x 80 frame showing the gradient through its motion at `progress` over black.
Picture gradientFrame(Motion motion, int amount, double progress)
{
    Picture frame(100, 80, rgb(0, 0, 0));
    drawPictureWindow(FakePictures::gradient(),
                      motionWindow(motion, amount, Size{60, 40}, progress), frame, kGradientBox);
    return frame;
}

} // namespace

TEST(ShowMotionTest, AMovingPictureIsRedrawnWhileItHoldsAndAStillOneIsNot)
{
    for (int motion = 0; motion < kMotionCount; ++motion) {
        SCOPED_TRACE("motion " + std::to_string(motion));
        ShowSetup setup = setupWith(1, 5);
        EngineScene& scene = setup.scenes[0];
        scene.motion = motion;
        scene.motionAmount = 20;
        scene.showCaption = true;
        scene.caption = "Hi";
        scene.fontColor = 0x0000ff; // red
        scene.captionPosition = 0;  // top left, beside the picture
        ShowRun run(std::move(setup));
        run.pictures.gradients = {0};
        run.show.start(0);
        run.to(double(transitionLengthMs(5)) + 1000); // held for most of a second
        const bool moves = motion != 0;
        ASSERT_EQ(run.show.currentScene(), 0);
        EXPECT_EQ(run.show.animating(), moves);
        const Picture before = run.show.frame().copy();
        Box changed;
        for (int n = 0; n < 60; ++n) // a second of frames
            changed = changed.united(run.show.advance(run.now += kFrameMs));
        EXPECT_EQ(run.show.animating(), moves);
        // The caption's margins are 8 pixels of a 1080-line screen: 1 pixel of this 80-line
        // frame.
        EXPECT_EQ(changed, moves ? kGradientBox.united(Box{1, 1, 13, 11}) : Box{});
        EXPECT_EQ(!run.show.frame().samePixels(before), moves);
        // The caption is drawn again as it was, and nothing beside it is smeared.
        EXPECT_EQ(run.show.frame().pixel(2, 2), rgb(255, 0, 0));
        EXPECT_EQ(run.show.frame().pixel(30, 12), rgb(0, 0, 0));
        EXPECT_EQ(run.show.frame().pixel(5, 40), rgb(0, 0, 0));
    }
}

// A moving scene between the scenes before and after it: at every frame from the start of its
// transition in to the end of its transition out, whatever of it shows is its picture through
// the window of that moment, the moment being counted over its whole time, transitions
// included. The frames are 20 ms apart, so that the transitions end on time.
TEST(ShowMotionTest, TheWindowRunsEvenlyFromTheStartOfTheTransitionInToTheEndOfTheOneOut)
{
    struct Case {
        Motion motion;
        int transitionIn; // a style that shows the pictures unmoved; 0 is the cut
    };
    const Case cases[] = {
        {Motion::ZoomIn, 0},
        {Motion::PanLeft, 53}, // reveal out from the centre
        {Motion::PanDown, 53},
        {Motion::ZoomOut, 5}, // reveal from the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("motion " + std::to_string(int(c.motion)) + ", coming in by style " +
                     std::to_string(c.transitionIn));
        const int amount = 30;
        ShowSetup setup = setupWith(2, 1);
        setup.scenes[0].motion = int(c.motion);
        setup.scenes[0].motionAmount = amount;
        setup.scenes[0].transitionMode = c.transitionIn;
        setup.scenes[1].transitionMode = 54; // reveal in to the centre: the old goes there last
        ShowRun run(std::move(setup));
        run.pictures.gradients = {0};
        run.show.start(0);

        const double step = 20;
        const double transition = double(transitionLengthMs(5));
        const double in = c.transitionIn == 0 ? 0 : transition;
        const double life = in + 1000 + transition;
        const double start = step; // the first advance begins its transition
        Picture nextScene(100, 80, rgb(0, 0, 0));
        drawPicture(nextScene, Picture(40, 30, FakePictures::colourOf(1)), Point{30, 25});
        const Picture background(100, 80, rgb(0, 0, 0));

        int framesShowingIt = 0;
        Picture lastShowing; // the last frame that shows any of it
        int movedDuringTheWayOut = 0;
        for (double now = start; now <= start + life + step; now += step) {
            run.show.advance(now);
            const double progress = (now - start) / life;
            const Picture expected = gradientFrame(c.motion, amount, progress);
            const Picture& other = now < start + in + 1000 ? background : nextScene;
            const Picture& frame = run.show.frame();
            if (now == start && c.transitionIn == 0) {
                ASSERT_TRUE(frame.samePixels(gradientFrame(c.motion, amount, 0)))
                    << "the cut shows the window at 0";
            }
            const Picture whenItWentOut =
                gradientFrame(c.motion, amount, (in + 1000) / life); // its way out begins
            int showing = 0;
            for (int y = 0; y < 80; ++y) {
                for (int x = 0; x < 100; ++x) {
                    const Pixel seen = frame.pixel(x, y);
                    if (seen == other.pixel(x, y))
                        continue;
                    ASSERT_TRUE(near(seen, expected.pixel(x, y), 1))
                        << "at " << now << " ms, pixel " << x << ", " << y;
                    ++showing;
                    if (now > start + in + 1000 && !near(seen, whenItWentOut.pixel(x, y), 2))
                        ++movedDuringTheWayOut;
                }
            }
            if (showing > 0) {
                ++framesShowingIt;
                lastShowing = frame.copy();
                EXPECT_LE(now, start + life) << "gone when its transition out ends";
            }
        }
        EXPECT_GE(framesShowingIt, int((1000 + transition) / step) - 1);
        EXPECT_GT(movedDuringTheWayOut, 0) << "the old picture moves on as it goes";
        // A frame before the end of its way out, what shows of it is the window at 1.
        EXPECT_EQ(run.show.currentScene(), 1);
        ASSERT_FALSE(lastShowing.isNull());
        const Picture atTheEnd = gradientFrame(c.motion, amount, 1);
        int endPixels = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (lastShowing.pixel(x, y) == nextScene.pixel(x, y))
                    continue;
                ++endPixels;
                EXPECT_TRUE(near(lastShowing.pixel(x, y), atTheEnd.pixel(x, y), 2))
                    << "pixel " << x << ", " << y;
            }
        }
        EXPECT_GT(endPixels, 0);
    }
}

TEST(ShowMotionTest, MovingScenesClearToTheBackgroundAndComeAgainInAFrameOfAnotherSize)
{
    ShowSetup setup = setupWith(2, 1);
    setup.options.clearOldImage = true;
    for (EngineScene& scene : setup.scenes)
        scene.motion = int(Motion::ZoomIn);
    ShowRun run(std::move(setup));
    run.pictures.gradients = {0};
    run.show.start(0);
    const double length = double(transitionLengthMs(5));
    run.to(length + 1000 + length + kFrameMs * 2); // scene 2's first transition is over
    EXPECT_EQ(run.show.currentScene(), 1);
    EXPECT_EQ(run.centre(), rgb(0, 0, 0)) << "the old picture cleared to the background";
    EXPECT_EQ(run.show.frame().pixel(25, 25), rgb(0, 0, 0));
    run.to(run.now + length + kFrameMs);
    EXPECT_EQ(run.centre(), FakePictures::colourOf(1)); // a flat picture looks the same zoomed
    EXPECT_TRUE(run.show.animating()) << "scene 2 moves as it holds";

    run.show.setFrame(Picture(60, 50, rgb(1, 2, 3)));
    EXPECT_EQ(run.show.advance(run.now += kFrameMs), Box::fromSize(0, 0, 60, 50));
    run.to(run.now + 2 * (length + kFrameMs)); // cleared once more, then the scene
    EXPECT_EQ(run.show.currentScene(), 1) << "the scene on screen comes again";
    EXPECT_EQ(run.show.frame().pixel(30, 25), FakePictures::colourOf(1));
    EXPECT_EQ(run.show.frame().pixel(1, 1), rgb(0, 0, 0));
    EXPECT_TRUE(run.show.animating());
}
