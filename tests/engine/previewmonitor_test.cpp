// What the display settings' little monitor shows of a screen saver, with pictures made here:
// its own preview picture, else its first scene that decodes fitted over the background.
#include "engine/error.h"
#include "engine/previewmonitor.h"
#include "engine/scenelayout.h"
#include "engine/showoptions.h"

#include <gtest/gtest.h>
#include <map>

namespace gf
{
namespace
{

constexpr Pixel kRed = rgb(255, 0, 0);
constexpr Pixel kBlue = rgb(0, 0, 255);
constexpr Pixel kMagenta = rgb(255, 0, 255);
constexpr Pixel kGreen = rgb(0, 255, 0);

// A screen saver's pictures: a colour and size for each that decodes, "damaged" for one that
// does not, nothing for one it lacks.
struct Piece {
    Pixel colour = 0;
    Size size;
    bool damaged = false;
};

struct Case {
    const char* name;
    std::map<std::pair<PieceRole, int>, Piece> pieces;
    int scenes;
    Pixel middle;      // the shown picture's middle; 0 with `none`
    Size size;         // the shown picture's size
    Pixel left;        // its left edge, half-way down (the background beside a fitted scene)
    int reports;       // lines said about pictures that do not decode
    bool none = false; // nothing to show
};

TEST(PreviewMonitorTest, ThePreviewPictureOrElseTheFirstSceneThatDecodes)
{
    using R = PieceRole;
    const Case cases[] = {
        {"the preview picture as it is",
         {{{R::PreviewPicture, 0}, {kMagenta, {40, 20}}}, {{R::ScenePicture, 0}, {kRed, {64, 48}}}},
         1,
         kMagenta,
         {40, 20},
         kMagenta,
         0},
        {"the first scene, 4:3 fitted over the background",
         {{{R::ScenePicture, 0}, {kRed, {120, 90}}}},
         1,
         kRed,
         kPreviewMonitorSize,
         kGreen,
         0},
        {"damaged pictures are said and passed over",
         {{{R::PreviewPicture, 0}, {0, {}, true}},
          {{R::ScenePicture, 0}, {0, {}, true}},
          {{R::ScenePicture, 1}, {kBlue, {152, 112}}}},
         2,
         kBlue,
         kPreviewMonitorSize,
         kBlue,
         2},
        {"a scene without a picture is passed over",
         {{{R::ScenePicture, 1}, {kRed, {90, 120}}}},
         2,
         kRed,
         kPreviewMonitorSize,
         kGreen,
         0},
        {"nothing to show", {{{R::ScenePicture, 0}, {0, {}, true}}}, 1, 0, {}, 0, 1, true},
        {"no scenes at all", {}, 0, 0, {}, 0, 0, true},
    };
    for (const Case& c : cases) {
        ShowOptions options;
        options.imageCount = c.scenes;
        options.backgroundColor = 0x00ff00; // green, as a colour reference
        std::vector<Size> asked;
        auto pictures = [&](PieceRole role, int index, Size box) {
            asked.push_back(box);
            const auto it = c.pieces.find({role, index});
            if (it == c.pieces.end())
                return Picture();
            if (it->second.damaged)
                throw EngineError("picture " + std::to_string(index) + " is damaged");
            return Picture(it->second.size.width, it->second.size.height, it->second.colour);
        };
        std::vector<std::string> lines;
        const Picture shown = previewMonitorPicture(
            pictures, options, [&](const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(int(lines.size()), c.reports) << c.name;
        // Scenes are asked for at the monitor's size, so they may come reduced.
        for (std::size_t i = 1; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], kPreviewMonitorSize) << c.name;
        if (c.none) {
            EXPECT_TRUE(shown.isNull()) << c.name;
            continue;
        }
        ASSERT_FALSE(shown.isNull()) << c.name;
        EXPECT_EQ(Size({shown.width(), shown.height()}), c.size) << c.name;
        EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), c.middle) << c.name;
        EXPECT_EQ(shown.pixel(0, shown.height() / 2), c.left) << c.name;
    }
}

TEST(PreviewMonitorTest, DrawnStretchedOverTheWindowOrTheBackgroundAlone)
{
    ShowOptions options;
    options.backgroundColor = 0x0000ff; // red, as a colour reference
    Picture window(300, 200, kBlue);
    drawPreviewMonitor(Picture(), options, window);
    for (const Point p : {Point{0, 0}, Point{150, 100}, Point{299, 199}})
        EXPECT_EQ(window.pixel(p.x, p.y), kRed);

    Picture shown(4, 2, kGreen);
    shown.setPixel(3, 1, kMagenta); // the bottom-right pixel ends up bottom-right
    drawPreviewMonitor(shown, options, window);
    EXPECT_EQ(window.pixel(0, 0), kGreen);
    EXPECT_EQ(window.pixel(150, 50), kGreen);
    EXPECT_EQ(window.pixel(299, 199), kMagenta);
    EXPECT_EQ(window.pixel(230, 110), kMagenta);
}

// A larger place (the settings window's) gets the monitor's screen as large as it fits, in its
// middle, with the scene decoded for that size; beside it the place keeps its pixels.
TEST(PreviewMonitorTest, TheScreenInsideALargerPlace)
{
    ShowOptions options;
    options.imageCount = 1;
    options.backgroundColor = 0x00ff00; // green
    const Pixel white = rgb(255, 255, 255);
    Picture place(400, 200, white);
    std::vector<Size> asked;
    drawPreviewScreenInside(
        [&](PieceRole role, int, Size box) {
            asked.push_back(box);
            return role == PieceRole::ScenePicture ? Picture(120, 90, kRed) : Picture();
        },
        options, {}, place);
    const Box area = fitRect(kPreviewMonitorSize, Box::fromSize(0, 0, 400, 200));
    ASSERT_EQ(area.height(), 200);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], Size({area.width(), area.height()}));
    EXPECT_EQ(place.pixel(area.l - 1, 100), white);
    EXPECT_EQ(place.pixel(area.r, 100), white);
    EXPECT_EQ(place.pixel(area.l, 100), kGreen); // 4:3 is narrower than the monitor's screen
    EXPECT_EQ(place.pixel(200, 100), kRed);
    EXPECT_EQ(place.pixel(200, 0), kRed);
}

} // namespace
} // namespace gf
