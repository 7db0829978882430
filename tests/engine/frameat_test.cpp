/*
 * Tests frameAt, which draws the frame of a show at a given millisecond from a setup, a size and
 * sources of pictures and glyphs. TintedPictures gives each scene a gradient tinted by its number
 * and counts its decodes, and BlockGlyphs measures text at a fixed width without drawing. The
 * tests check that frames repeat for the same moment and differ between moments, snap to the last
 * step, match SteppedShow run step by step, and take their seed from the project's numbers rather
 * than its paths. They also check that bad setups or sizes throw, and that the time and size
 * parsers reject bad text.
 */
#include "engine/error.h"
#include "engine/frameat.h"
#include "engine/schedule.h"
#include "engine/showsystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace gf;

namespace
{

// Scene n's picture is a gradient tinted by n, so that where it shows and how far a transition
// is can be told apart.
class TintedPictures : public ShowPictures
{
public:
    Picture scenePicture(int scene, Size) override
    {
        // Counted so the SteppedShow test can bound how many pictures were decoded.
        ++decoded;
        Picture p(50, 40);
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                p.setPixel(x, y, rgb(x * 5, y * 6, 30 * scene));
        return p;
    }
    Picture splashPicture(Size) override { return Picture(20, 10, rgb(255, 255, 255)); }
    Picture backgroundPicture(Size) override { return Picture(); }
    int decoded = 0;
};

class BlockGlyphs : public GlyphSource
{
public:
    TextExtent measure(const std::string& text, const CaptionFont&) override
    {
        // Six pixels per character and ten high, so "abc" measures 18 x 10.
        return TextExtent{int(text.size()) * 6, 10};
    }
    void draw(Picture&, Point, const std::string&, const CaptionFont&, Pixel) override {}
};

// Ten scenes, each drawn at random from every style, shuffled, some moving; a splash first.
ShowSetup tenScenes()
{
    ShowSetup s;
    s.options.imageCount = 10;
    s.options.random = true;
    s.options.speed = 4;
    s.options.splashSeconds = 1;
    s.options.splashFade = true;
    s.hasSplash = true;
    // With every style enabled and each scene's transitionMode at -1, styles are drawn from the
    // whole set.
    s.options.transitions.fill(true);
    for (int n = 0; n < 10; ++n) {
        EngineScene scene;
        scene.size = 3;
        scene.duration = 1;
        scene.transitionMode = -1;
        // Motion cycles through 0, 1 and 2 across the scenes.
        scene.motion = n % 3;
        scene.path = "/pictures/" + std::to_string(n) + ".png";
        s.scenes.push_back(scene);
    }
    return s;
}

Picture drawAt(const ShowSetup& setup, std::int64_t ms, Size size = Size{80, 60})
{
    TintedPictures pictures;
    BlockGlyphs glyphs;
    // Fresh sources on every call, so no frame carries state over from an earlier draw.
    return frameAt(setup, size, ms, pictures, glyphs);
}

TEST(FrameAt, TheSameFrameOnEveryRunAndAnotherAtAnotherMoment)
{
    const ShowSetup setup = tenScenes();
    // The times run from the splash through later scenes, and each frame must differ from the one
    // before it.
    const std::vector<std::int64_t> times = {0, 500, 1300, 2500, 6100, 11000, 16000};
    std::vector<Picture> first;
    for (const std::int64_t ms : times) {
        first.push_back(drawAt(setup, ms));
        EXPECT_TRUE(first.back().samePixels(drawAt(setup, ms))) << ms << " ms";
    }
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_FALSE(first[i].samePixels(first[i - 1])) << times[i] << " ms";
}

TEST(FrameAt, IsTheFrameOfTheLastStepAtOrBefore)
{
    const ShowSetup setup = tenScenes();
    // 25 steps a second: 1219 ms falls on the step of 1200 ms, 1240 ms is the next.
    EXPECT_TRUE(drawAt(setup, 1219).samePixels(drawAt(setup, 1200)));
    EXPECT_FALSE(drawAt(setup, 1240).samePixels(drawAt(setup, 1200)));
}

TEST(FrameAt, SteppedShowDrawsTheSameFramesStepByStep)
{
    const ShowSetup setup = tenScenes();
    TintedPictures pictures;
    BlockGlyphs glyphs;
    // Runs at kFrameAtRate, the same rate frameAt steps at, so its frames can be compared with
    // drawAt's.
    SteppedShow stepped(setup, Size{80, 60}, kFrameAtRate, pictures, glyphs, nullptr);
    for (const std::int64_t ms : {400, 1800, 4000}) {
        // The times chosen are multiples of 40 ms, so stepAt lands exactly on them and msOfStep
        // maps back to the same value.
        stepped.runTo(stepped.stepAt(ms));
        EXPECT_EQ(stepped.msOfStep(stepped.step()), double(ms));
        EXPECT_TRUE(stepped.frame().samePixels(drawAt(setup, ms))) << ms << " ms";
    }
    // Every picture was made ready in a step, one after another: no worker decoded ahead.
    EXPECT_LE(pictures.decoded, 5);
}

TEST(FrameAt, TheSeedComesFromTheNumbersOfTheProjectNotItsPaths)
{
    const ShowSetup setup = tenScenes();
    ShowSetup moved = setup;
    for (EngineScene& scene : moved.scenes)
        scene.path = "picture" + scene.path;
    moved.options.splashImage = "/elsewhere/splash.png";
    EXPECT_EQ(showSeed(setup), showSeed(moved));
    EXPECT_TRUE(drawAt(setup, 6100).samePixels(drawAt(moved, 6100)));

    ShowSetup longer = setup;
    // A different duration must change the seed, since durations are among the numbers it is taken
    // from.
    longer.scenes[3].duration = 2;
    EXPECT_NE(showSeed(setup), showSeed(longer));
}

TEST(FrameAt, RefusesWhatCannotBeDrawn)
{
    ShowSetup empty;
    EXPECT_THROW(drawAt(empty, 0), EngineError);
    // A zero width and a side one past kFrameAtMaxSide are both refused.
    EXPECT_THROW(drawAt(tenScenes(), 0, Size{0, 10}), EngineError);
    EXPECT_THROW(drawAt(tenScenes(), 0, Size{kFrameAtMaxSide + 1, 10}), EngineError);
}

TEST(FrameAt, ReadsTimesAndSizes)
{
    EXPECT_EQ(parseFrameAtMs("0"), std::optional<std::int64_t>(0));
    EXPECT_EQ(parseFrameAtMs("12500"), std::optional<std::int64_t>(12500));
    // Signs, fractions, units, leading spaces and values too large to hold are rejected.
    for (const char* bad : {"", "-1", "1.5", "12s", " 3", "9999999999999999"})
        EXPECT_FALSE(parseFrameAtMs(bad)) << bad;

    const std::optional<Size> size = parseFrameSize("640x480");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 640);
    EXPECT_EQ(size->height, 480);
    // An upper-case X is accepted as the separator.
    EXPECT_TRUE(parseFrameSize("1X1"));
    // Rejects missing parts, zero or negative sides, a third dimension, and a width that is too
    // large.
    for (const char* bad : {"", "640", "x480", "640x", "0x480", "640x-1", "640x480x2", "99999x10"})
        EXPECT_FALSE(parseFrameSize(bad)) << bad;
}

} // namespace
