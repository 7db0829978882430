// The shows of several monitors: what each monitor shows for each choice, the scenes the shows
// share or keep apart, and pictures decoded once for all of them.
#include "engine/monitorplan.h"
#include "engine/monitorsceneorder.h"
#include "engine/monitorshows.h"
#include "engine/randomsource.h"
#include "engine/schedule.h"
#include "engine/sharedpictures.h"
#include "engine/showsystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace gf;

namespace
{

constexpr double kFrameMs = 1000.0 / 60;

// Scene n is a 40 x 30 picture of its own colour; counts its decodes by scene.
class CountingPictures : public ShowPictures
{
public:
    Picture scenePicture(int scene, Size box) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++decodes[scene];
        boxes.push_back(box);
        return Picture(40, 30, colourOf(scene));
    }
    Picture splashPicture(Size) override { return Picture(); }
    Picture backgroundPicture(Size) override { return Picture(); }
    static Pixel colourOf(int scene) { return rgb(10 + 40 * scene, 100, 50); }

    std::mutex mutex;
    std::map<int, int> decodes;
    std::vector<Size> boxes;
};

class NoGlyphs : public GlyphSource
{
public:
    TextExtent measure(const std::string&, const CaptionFont&) override { return {}; }
    void draw(Picture&, Point, const std::string&, const CaptionFont&, Pixel) override {}
};

class Recorder : public ShowEvents
{
public:
    void sceneAppears(int scene) override { appeared.push_back(scene); }
    void report(const std::string& line) override { lines.push_back(line); }
    std::vector<int> appeared;
    std::vector<std::string> lines;
};

ShowSetup setupWith(int scenes, bool shuffled)
{
    ShowSetup s;
    s.options.imageCount = scenes;
    s.options.random = shuffled;
    s.options.speed = 5;
    for (int n = 0; n < scenes; ++n) {
        EngineScene scene;
        scene.size = 1; // its own size, in the middle
        scene.duration = 1 + n % 3;
        scene.transitionMode = -1; // drawn from the set
        s.scenes.push_back(scene);
    }
    s.decodeOnWorker = false;
    return s;
}

TEST(MonitorPlanTest, EachChoiceGivesItsShowsAndTheirParts)
{
    const Box a = Box::fromSize(0, 0, 1920, 1080);
    const Box b = Box::fromSize(1920, 0, 1280, 1024);
    const Box c = Box::fromSize(-800, 200, 800, 600);
    using Part = MonitorPlan::Part;
    const struct Case {
        const char* name;
        std::vector<Box> areas;
        int primary;
        MonitorChoice choice;
        std::vector<Box> shows;
        std::vector<Part> parts;
    } cases[] = {
        {"primary only", {a, b}, 0, MonitorChoice::PrimaryOnly, {a}, {{0, {0, 0}}, {-1, {0, 0}}}},
        {"primary only, the second",
         {a, b},
         1,
         MonitorChoice::PrimaryOnly,
         {b},
         {{-1, {0, 0}}, {0, {0, 0}}}},
        {"same show", {a, b}, 0, MonitorChoice::SameShow, {a, b}, {{0, {0, 0}}, {1, {0, 0}}}},
        {"own order, primary second",
         {a, b, c},
         1,
         MonitorChoice::OwnOrder,
         {b, a, c},
         {{1, {0, 0}}, {0, {0, 0}}, {2, {0, 0}}}},
        {"across all",
         {a, b, c},
         0,
         MonitorChoice::AcrossAll,
         {Box{-800, 0, 3200, 1080}},
         {{0, {800, 0}}, {0, {2720, 0}}, {0, {0, 200}}}},
        {"a mirrored monitor",
         {a, a, b},
         0,
         MonitorChoice::SameShow,
         {a, b},
         {{0, {0, 0}}, {0, {0, 0}}, {1, {0, 0}}}},
        {"one monitor across all", {b}, 0, MonitorChoice::AcrossAll, {b}, {{0, {0, 0}}}},
        {"no monitor", {}, 0, MonitorChoice::SameShow, {}, {}},
    };
    for (const Case& k : cases) {
        const MonitorPlan plan = planMonitors(k.areas, k.primary, k.choice);
        EXPECT_EQ(plan.shows, k.shows) << k.name;
        ASSERT_EQ(plan.monitors.size(), k.parts.size()) << k.name;
        for (std::size_t i = 0; i < k.parts.size(); ++i) {
            EXPECT_EQ(plan.monitors[i].show, k.parts[i].show) << k.name << " monitor " << i;
            EXPECT_EQ(plan.monitors[i].from, k.parts[i].from) << k.name << " monitor " << i;
        }
    }
    const std::pair<int, MonitorChoice> values[] = {{0, MonitorChoice::PrimaryOnly},
                                                    {1, MonitorChoice::SameShow},
                                                    {2, MonitorChoice::OwnOrder},
                                                    {3, MonitorChoice::AcrossAll},
                                                    {7, MonitorChoice::PrimaryOnly}};
    for (const auto& [value, choice] : values)
        EXPECT_EQ(monitorChoice(value), choice) << value;
}

// Shows that go on at their own pace, each at random turns: a show that has no scene coming asks
// for one; one that has brings it on screen and asks for the next at once, as a show does when
// its transition ends. Apart, no scene is ever on screen or coming to two shows at once, the
// shows start at different scenes, and every show keeps changing its scene.
TEST(MonitorSceneOrderTest, ApartNoSceneIsOnTwoMonitorsAtOnceAndEveryShowGoesOn)
{
    const struct {
        int shows;
        int scenes;
    } cases[] = {{2, 3}, {2, 5}, {3, 4}, {3, 10}, {4, 5}};
    for (const auto& c : cases) {
        for (const bool shuffled : {false, true}) {
            SCOPED_TRACE(std::to_string(c.shows) + " shows, " + std::to_string(c.scenes) +
                         " scenes" + (shuffled ? ", shuffled" : ""));
            RandomSource random(11);
            RandomSource turns(5);
            MonitorSceneOrder order(c.shows, MonitorSceneOrder::Kind::Apart, shuffled, random);
            std::vector<int> onScreen(std::size_t(c.shows), -1), coming(onScreen);
            std::vector<int> changes(onScreen.size(), 0);
            std::set<int> first;
            for (int s = 0; s < c.shows; ++s) {
                coming[std::size_t(s)] = order.seat(s).nextScene(c.scenes, -1);
                first.insert(coming[std::size_t(s)]);
            }
            EXPECT_EQ(int(first.size()), c.shows) << "every show starts at a scene of its own";
            for (int step = 0; step < 4000; ++step) {
                const std::size_t s = std::size_t(turns.below(c.shows));
                if (coming[s] >= 0) {
                    onScreen[s] = coming[s];
                    ++changes[s];
                }
                coming[s] = order.seat(int(s)).nextScene(c.scenes, onScreen[s]);
                if (coming[s] >= 0) {
                    EXPECT_NE(coming[s], onScreen[s]);
                }
                std::multiset<int> used;
                for (std::size_t t = 0; t < onScreen.size(); ++t) {
                    for (const int scene : {onScreen[t], coming[t]}) {
                        if (scene >= 0)
                            used.insert(scene);
                    }
                }
                for (const int scene : used)
                    ASSERT_EQ(used.count(scene), 1u) << "scene " << scene << " at step " << step;
            }
            // None waits for ever: each changes about as often as the others.
            const int most = *std::max_element(changes.begin(), changes.end());
            for (const int n : changes)
                EXPECT_GE(n, std::max(most / 2, 50)) << "a show held its scene too long";
        }
    }
}

// With no more scenes than monitors a show never waits: it takes a scene it does not show
// itself, which another monitor may show.
TEST(MonitorSceneOrderTest, ApartWithTooFewScenesEveryShowStillChanges)
{
    const struct {
        int shows;
        int scenes;
    } cases[] = {{2, 1}, {2, 2}, {3, 2}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.shows) + " shows, " + std::to_string(c.scenes) + " scenes");
        RandomSource random(3);
        MonitorSceneOrder order(c.shows, MonitorSceneOrder::Kind::Apart, true, random);
        std::vector<int> onScreen(std::size_t(c.shows), -1);
        for (int round = 0; round < 20; ++round) {
            for (int s = 0; s < c.shows; ++s) {
                const int scene = order.seat(s).nextScene(c.scenes, onScreen[std::size_t(s)]);
                ASSERT_GE(scene, 0);
                ASSERT_LT(scene, c.scenes);
                if (c.scenes > 1) {
                    EXPECT_NE(scene, onScreen[std::size_t(s)]);
                }
                onScreen[std::size_t(s)] = scene;
            }
        }
    }
}

TEST(MonitorSceneOrderTest, TogetherEveryShowTakesTheSameScenesAndTransitions)
{
    RandomSource random(9);
    MonitorSceneOrder order(3, MonitorSceneOrder::Kind::Together, true, random);
    const std::vector<int> set{1, 5, 17, 42, 80, 101};
    std::vector<std::vector<int>> scenes(3), styles(3);
    // The shows ask at different moments, one of them far behind.
    for (int k = 0; k < 30; ++k) {
        for (int s = 0; s < 2; ++s) {
            scenes[std::size_t(s)].push_back(order.seat(s).nextScene(6, -1));
            styles[std::size_t(s)].push_back(order.seat(s).transitionStyle(-1, set));
        }
    }
    for (int k = 0; k < 30; ++k) {
        scenes[2].push_back(order.seat(2).nextScene(6, -1));
        styles[2].push_back(order.seat(2).transitionStyle(-1, set));
    }
    EXPECT_EQ(scenes[0], scenes[1]);
    EXPECT_EQ(scenes[0], scenes[2]);
    EXPECT_EQ(styles[0], styles[2]);
    EXPECT_EQ(std::set<int>(scenes[0].begin(), scenes[0].end()).size(), 6u);
    EXPECT_GT(std::set<int>(styles[0].begin(), styles[0].end()).size(), 1u);
    // A scene's own transition number is kept.
    EXPECT_EQ(order.seat(0).transitionStyle(17, set), 17);
}

TEST(SharedPicturesTest, APictureIsDecodedOnceForEveryShowThatTakesIt)
{
    CountingPictures source;
    SharedPictures shared(source, Size{1920, 1200}, 2, 2);
    // Two workers ask at once.
    auto one = std::async(std::launch::async, [&] { return shared.scenePicture(3, {800, 600}); });
    auto two = std::async(std::launch::async, [&] { return shared.scenePicture(3, {1920, 1080}); });
    const Picture a = one.get();
    const Picture b = two.get();
    EXPECT_EQ(a.pixel(0, 0), CountingPictures::colourOf(3));
    EXPECT_TRUE(a.samePixels(b));
    EXPECT_EQ(source.decodes[3], 1);
    // Decoded to cover the largest monitor.
    ASSERT_EQ(source.boxes.size(), 1u);
    EXPECT_EQ(source.boxes[0], (Size{1920, 1200}));
    // Both took it: the next time it is decoded anew.
    shared.scenePicture(3, {800, 600});
    EXPECT_EQ(source.decodes[3], 2);
    EXPECT_EQ(shared.decoded(), 2);
}

// Two monitors of different sizes, the show run frame by frame.
ShowSetup decodedOnWorker(ShowSetup setup, bool onWorker)
{
    setup.decodeOnWorker = onWorker;
    return setup;
}

// Two monitors of different sizes, the show run frame by frame. With the pictures decoded on
// the shows' workers the clock stands still while a show waits for one.
struct DeskRun {
    DeskRun(MonitorChoice choice, int scenes, bool shuffled = false, bool onWorker = false)
        : shows(decodedOnWorker(setupWith(scenes, shuffled), onWorker), choice,
                {Picture(100, 80, rgb(1, 2, 3)), Picture(64, 48, rgb(1, 2, 3))}, pictures, glyphs,
                random, &events),
          onWorker(onWorker)
    {
    }
    template <typename Check> void runFor(double ms, Check check)
    {
        shows.start(now);
        for (const double end = now + ms; now < end;) {
            bool waiting = false;
            for (int i = 0; onWorker && i < shows.count(); ++i)
                waiting = waiting || shows.show(i).waitingForPicture();
            if (waiting)
                std::this_thread::yield();
            else
                now += kFrameMs;
            shows.advance(now);
            check();
        }
    }
    Pixel centre(int show)
    {
        const Picture& f = shows.show(show).frame();
        return f.pixel(f.width() / 2, f.height() / 2);
    }

    CountingPictures pictures;
    NoGlyphs glyphs;
    RandomSource random{21};
    Recorder events;
    MonitorShows shows;
    bool onWorker;
    double now = 0;
};

TEST(MonitorShowsTest, TheSameShowBeginsEachSceneTogetherAndDecodesItOnce)
{
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker ? "decoded on the workers" : "decoded when due");
        DeskRun run(MonitorChoice::SameShow, 4, true, onWorker);
        ASSERT_EQ(run.shows.count(), 2);
        int held = 0;
        run.runFor(30000, [&] {
            ASSERT_EQ(run.shows.show(0).currentScene(), run.shows.show(1).currentScene());
            ASSERT_EQ(run.shows.show(0).animating(), run.shows.show(1).animating());
            // While a scene holds, each monitor shows it at its own size, in its middle.
            const int scene = run.shows.show(0).currentScene();
            if (scene >= 0 && !run.shows.animating()) {
                ++held;
                EXPECT_EQ(run.centre(0), CountingPictures::colourOf(scene));
                EXPECT_EQ(run.centre(1), CountingPictures::colourOf(scene));
                EXPECT_EQ(run.shows.show(1).frame().pixel(2, 2), rgb(0, 0, 0));
            }
        });
        EXPECT_GT(held, 0);
        // The primary monitor's show alone tells of each scene; each was decoded once (on
        // the workers the next one may be decoded already).
        const int appeared = int(run.events.appeared.size());
        EXPECT_GE(appeared, 8);
        // Counted between two readings of the shared count that agree, so no decode ran
        // meanwhile (a decode holds the shared pictures' lock until it is counted; this fake's
        // lock is only ever taken inside it, never around a call into the shows).
        int decodes = 0;
        int shared = -1;
        for (int tries = 0; tries < 100 && shared < 0; ++tries) {
            const int before = run.shows.sharedDecodes();
            decodes = 0;
            {
                std::lock_guard<std::mutex> lock(run.pictures.mutex);
                for (const auto& [scene, n] : run.pictures.decodes)
                    decodes += n;
            }
            if (run.shows.sharedDecodes() == before)
                shared = before;
        }
        EXPECT_GE(decodes, appeared);
        EXPECT_LE(decodes, appeared + (onWorker ? 1 : 0));
        EXPECT_EQ(shared, decodes);
    }
}

TEST(MonitorShowsTest, EachMonitorItsOwnOrderNeverShowsOneSceneTwice)
{
    for (const int scenes : {3, 6}) {
        SCOPED_TRACE(std::to_string(scenes) + " scenes");
        DeskRun run(MonitorChoice::OwnOrder, scenes, true);
        std::set<int> seen[2];
        run.runFor(40000, [&] {
            const int a = run.shows.show(0).currentScene();
            const int b = run.shows.show(1).currentScene();
            if (a >= 0 || b >= 0) {
                ASSERT_NE(a, b);
            }
            if (a >= 0)
                seen[0].insert(a);
            if (b >= 0)
                seen[1].insert(b);
        });
        // Every monitor went through every scene.
        EXPECT_EQ(int(seen[0].size()), scenes);
        EXPECT_EQ(int(seen[1].size()), scenes);
        EXPECT_FALSE(run.shows.over());
    }
}

} // namespace
