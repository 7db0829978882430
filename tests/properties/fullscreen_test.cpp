/*
 * Tests drawing the full-screen preview of scene 0 from the settings in an IniStore, and the
 * FullScreenPreview window that shows the result. Each test writes its pictures as BMP files into
 * the test folders and writes scene 0 into the store; composeFullScreenPreview then reads both
 * back and draws at the 320 x 240 size given. A picture file that is absent gives a null image,
 * and one that does not decode throws Error. showFullScreenPreview turns those two outcomes into
 * silence and a critical box, which scriptedPrompts records in place of real message boxes.
 */
#include "platform/error.h"
#include "platform/screen.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "properties/fullscreencomposer.h"
#include "properties/fullscreenpreview.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;
using gf::test::scriptedPrompts;

namespace
{

class FullScreenTest : public gf::test::FoldersTest
{
protected:
    IniStore store{dirs.path("w.ini")};
    const QSize screen{320, 240};

    // Writes a w x h single-colour BMP under pics/ and returns its path; saving again under the
    // same name replaces the file.
    QString picture(const QString& name, QColor colour, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString p = dirs.path("pics/" + name);
        img.save(p, "BMP");
        return p;
    }
    // Each call writes scene index 0, so a later call replaces the scene an earlier one wrote; the
    // caption text is only set when the caption is shown.
    void scene(const QString& path, int size, bool caption = false)
    {
        Scene s;
        s.path = path;
        s.size = size;
        s.showCaption = caption;
        s.caption = caption ? "Harbour" : "";
        s.write(store, 0);
    }
};

TEST_F(FullScreenTest, ThePictureSitsOnTheBackgroundByItsSize)
{
    // The colour is stored with red in the low byte, so 0x0000ff reads back as the red that the
    // corner pixel is checked for.
    store.writeInteger(section::Background, key::BackgroundColor, 0x0000ff); // red
    scene(picture("a.bmp", Qt::blue, 80, 60), 1);
    QImage shot = composeFullScreenPreview(store, 0, screen);
    ASSERT_EQ(shot.size(), screen);
    // Size code 1 draws the 80 x 60 picture centred at its own size: (320 - 80) / 2 = 120 and (240
    // - 60) / 2 = 90, so it covers columns 120..199 and rows 90..149.
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(160, 120), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(119, 120), QColor(Qt::red)); // actual size: 120..199 across

    // Same file and picture, but size code 2 stretches it over the whole screen, so even the
    // corner pixels are blue.
    scene(picture("a.bmp", Qt::blue, 80, 60), 2);
    shot = composeFullScreenPreview(store, 0, screen);
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(318, 238), QColor(Qt::blue));
}

TEST_F(FullScreenTest, ATiledBackgroundPictureAndACaptionWithShadow)
{
    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(Qt::green);
    tile.setPixelColor(0, 0, Qt::yellow);
    const QString tilePath = dirs.path("tile.bmp");
    tile.save(tilePath, "BMP");
    // These three background keys together give a tiled picture on this screen, as the pixel
    // checks below show.
    store.writeInteger(section::Background, key::BackgroundMod, 2);
    store.writeString(section::Background, key::BackgroundImage, tilePath);
    store.writeInteger(section::Background, key::BackgroundImageMode, 1);
    // At actual size the 40 x 30 picture covers only columns 140..179 and rows 105..134, leaving
    // both the tile checks and the caption corner on the background.
    scene(picture("a.bmp", Qt::blue, 40, 30), 1, true);
    // Large enough to keep solid strokes on this 240-line screen, where a caption is drawn at
    // 240/1080 of its size.
    store.writeInteger(section::Pictures, sceneKey(0, SceneKey::CaptionFontSize), 72);
    const QImage shot = composeFullScreenPreview(store, 0, screen);
    // The tiles repeat every 10 pixels from the top left, so (310, 230) falls on a tile's yellow
    // first pixel and (311, 231) on its green.
    EXPECT_EQ(shot.pixelColor(310, 230), QColor(Qt::yellow));
    EXPECT_EQ(shot.pixelColor(311, 231), QColor(Qt::green));
    // The caption (white over a black shadow) sits at the top left, 8 * 240/1080 pixels in.
    bool white = false;
    bool black = false;
    // 8 * 240 / 1080 is under 2 pixels, so the search starts near the corner and spans a region
    // large enough for the scaled 72-point text and its shadow.
    for (int y = 2; y < 40; ++y) {
        for (int x = 2; x < 120; ++x) {
            white = white || shot.pixelColor(x, y) == QColor(Qt::white);
            black = black || shot.pixelColor(x, y) == QColor(Qt::black);
        }
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(black);
}

// An absent file and an undecodable one are told apart: the first gives a null image and no box,
// the second throws and gives exactly one critical box.
TEST_F(FullScreenTest, NothingToShowOrNothingThatDecodes)
{
    // No picture file: nothing to show, and nothing said.
    scene(dirs.path("gone.bmp"), 3);
    EXPECT_TRUE(composeFullScreenPreview(store, 0, screen).isNull());
    // A null parent is accepted, and nothing is shown because the composed image is null.
    showFullScreenPreview(store, 0, nullptr);
    EXPECT_TRUE(scriptedPrompts().boxes.isEmpty());

    // A picture that does not decode: an error box, and no window is left up.
    scene(dirs.writeFile("pics/bad.bmp", "not a picture"), 3);
    EXPECT_THROW(composeFullScreenPreview(store, 0, screen), Error);
    showFullScreenPreview(store, 0, nullptr);
    ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
    EXPECT_EQ(scriptedPrompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_TRUE(scriptedPrompts().boxes[0].text.contains("bad.bmp"));
    // Any FullScreenPreview still visible as a top-level window would fail this check.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<FullScreenPreview*>(w));
}

TEST_F(FullScreenTest, AnyKeyOrClickCloses)
{
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // Pass 0 closes the preview with a key, pass 1 with a right click on its child named
    // ScreenImage; each pass builds a fresh window on the stack.
    for (int how = 0; how < 2; ++how) {
        FullScreenPreview preview(picture);
        preview.show();
        ASSERT_TRUE(preview.isVisible());
        if (how == 0)
            QTest::keyClick(&preview, Qt::Key_Space);
        else
            QTest::mouseClick(preview.findChild<QWidget*>("ScreenImage"), Qt::RightButton);
        EXPECT_FALSE(preview.isVisible()) << how;
        EXPECT_EQ(preview.windowTitle(), "Preview In Full Screen");
    }
}

} // namespace
