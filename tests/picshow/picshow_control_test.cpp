// The slide-show control's properties, painting and the placement of the picture.
#include "picshow/PicShow.h"
#include "tests/picshow/picshow_control_fixture.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

using namespace gf;
using namespace gf::test;

TEST(PicShowProperties, InitialValues)
{
    TPicShow control;
    // The caption colour and Color defaults are read from the control's own palette, so these
    // expectations follow whatever style the test platform applies instead of fixed RGB values.
    const QPalette palette = control.palette();
    // One row per property. QVariant lets a single loop compare bools, ints, enums cast to int,
    // strings, fonts and colours alike, and the name labels any failure.
    struct Row {
        const char* name;
        QVariant actual;
        QVariant expected;
    } rows[] = {
        {"Picture empty", control.Picture().isNull(), true},
        {"BgPicture empty", control.BgPicture().isNull(), true},
        {"BgMode", int(control.BgMode()), int(bmTiled)},
        {"Center", control.Center(), true},
        {"Stretch", control.Stretch(), false},
        {"StretchFine", control.StretchFine(), false},
        {"Step", control.Step(), 4},
        {"Delay", control.Delay(), 40},
        {"Style", control.Style(), 0},
        {"StyleName", control.StyleName(), QStringLiteral("Swap")},
        {"Reverse", control.Reverse(), false},
        {"Manual", control.Manual(), false},
        {"Threaded", control.Threaded(), false},
        {"ThreadPriority", int(control.ThreadPriority()), int(QThread::NormalPriority)},
        {"ClearOldImage", control.ClearOldImage(), false},
        {"ShowCaption", control.ShowCaption(), false},
        {"ShowCaptionShadow", control.ShowCaptionShadow(), false},
        {"CaptionFont", control.CaptionFont(), QFont()},
        {"CaptionColor", control.CaptionColor(), palette.color(QPalette::WindowText)},
        {"CaptionPosition", control.CaptionPosition(), 0},
        {"CaptionX", control.CaptionX(), 0},
        {"CaptionY", control.CaptionY(), 0},
        {"ImageCaption", control.ImageCaption(), QString()},
        {"AutoSize", control.AutoSize(), true},
        {"Color", control.Color(), palette.color(QPalette::Base)},
        {"Progress", control.Progress(), 0},
        {"Busy", control.Busy(), false},
        {"frame empty", control.frameBitmap().isNull(), true},
        {"opaque", control.testAttribute(Qt::WA_OpaquePaintEvent), true},
    };
    // EXPECT rather than ASSERT, so every wrong default is reported in the same run.
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;
}

// Each row sets a value and reads back what was stored. Step is kept within 1..100 (0 becomes 1,
// 65535 becomes 100), Delay never goes below 0, and Style is kept within 0..127.
TEST(PicShowProperties, RangeRules)
{
    TPicShow control;
    struct Row {
        const char* name;
        // The lambdas capture the one control by reference, so every row acts on the same control
        // in array order.
        std::function<void(int)> set;
        std::function<int()> get;
        int given;
        int stored;
    } rows[] = {
        {"Step", [&](int v) { control.setStep(v); }, [&] { return control.Step(); }, 0, 1},
        {"Step", [&](int v) { control.setStep(v); }, [&] { return control.Step(); }, 1, 1},
        {"Step", [&](int v) { control.setStep(v); }, [&] { return control.Step(); }, 37, 37},
        {"Step", [&](int v) { control.setStep(v); }, [&] { return control.Step(); }, 100, 100},
        {"Step", [&](int v) { control.setStep(v); }, [&] { return control.Step(); }, 101, 100},
        {"Step", [&](int v) { control.setStep(v); }, [&] { return control.Step(); }, 65535, 100},
        {"Delay", [&](int v) { control.setDelay(v); }, [&] { return control.Delay(); }, 0, 0},
        {"Delay", [&](int v) { control.setDelay(v); }, [&] { return control.Delay(); }, 65535,
         65535},
        {"Delay", [&](int v) { control.setDelay(v); }, [&] { return control.Delay(); }, -1, 0},
        {"Style", [&](int v) { control.setStyle(v); }, [&] { return control.Style(); }, 127, 127},
        {"Style", [&](int v) { control.setStyle(v); }, [&] { return control.Style(); }, 128, 127},
        {"Style", [&](int v) { control.setStyle(v); }, [&] { return control.Style(); }, 0, 0},
        {"Style", [&](int v) { control.setStyle(v); }, [&] { return control.Style(); }, -1, 0},
        // Progress only moves while a transition runs.
        {"Progress", [&](int v) { control.setProgress(v); }, [&] { return control.Progress(); }, 50,
         0},
    };
    for (const Row& row : rows) {
        row.set(row.given);
        EXPECT_EQ(row.get(), row.stored) << row.name << " set to " << row.given;
    }
}

// setStyleName matches a name whatever its letter case. An unknown or empty name leaves the style
// unchanged, which is why the last two rows still expect the 76 set by the row before them.
TEST(PicShowProperties, StyleNameWithoutRegardToCase)
{
    TPicShow control;
    struct Row {
        QString name;
        int style;
    } rows[] = {
        {QStringLiteral("fade"), 118},
        {QStringLiteral("FADE"), 118},
        {QStringLiteral("Swap"), 0},
        {QStringLiteral("random squares appear"), 127},
        {QStringLiteral("Unven shred from bottom"), 76},
        {QStringLiteral("no such style"), 76}, // unknown: no change
        {QString(), 76},
    };
    // Order matters here: for an unmatched name the expected style is whatever the preceding row
    // left.
    for (const Row& row : rows) {
        control.setStyleName(row.name);
        EXPECT_EQ(control.Style(), row.style) << row.name.toStdString();
    }
    // In the other direction StyleName returns the control's own capitalisation, "Fade", even
    // though "fade" and "FADE" were both accepted.
    control.setStyle(118);
    EXPECT_EQ(control.StyleName(), QStringLiteral("Fade"));
}

// Every setPicture emits OnChange, including the call that clears the picture, so the two calls
// give a count of two.
TEST(PicShowProperties, PictureChangesRaiseOnChange)
{
    TPicShow control;
    QSignalSpy changed(&control, &TCustomPicShow::OnChange);
    control.setPicture(solidImage(QSize(4, 4), Qt::blue));
    control.setPicture(QImage());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(control.Picture().isNull());
    // The control keeps its own copy.
    QImage picture = solidImage(QSize(4, 4), Qt::blue);
    control.setPicture(picture);
    // Filling the caller's image afterwards must not reach the control's picture, which still
    // reads pure blue.
    picture.fill(Qt::green);
    EXPECT_EQ(control.Picture().pixel(0, 0), qRgb(0, 0, 255));
}

// Before any run the control paints only its Color, the red these expectations assume. After a
// completed run it paints the frame bitmap exactly as it stood.
TEST(PicShowPainting, NeverRunShowsTheColourThenTheFrame)
{
    auto control = smallControl();
    EXPECT_TRUE(allPixels(control->grab().toImage(), qRgb(255, 0, 0)));

    control->setPicture(solidImage(QSize(64, 48), Qt::blue));
    control->setStyle(5);
    ASSERT_TRUE(runToCompletion(*control));
    // After the control grew, the frame is not rescaled and the rest shows the colour.
    control->resize(80, 50);
    const QImage shown = control->grab().toImage();
    // The 64x48 frame stays unscaled at the top-left. The 16-column strip to its right and the
    // 2-row strip below it (80 - 64 and 50 - 48) show the colour.
    EXPECT_TRUE(allPixels(shown, QRect(0, 0, 64, 48), qRgb(0, 0, 255)));
    EXPECT_TRUE(allPixels(shown, QRect(64, 0, 16, 50), qRgb(255, 0, 0)));
    EXPECT_TRUE(allPixels(shown, QRect(0, 48, 80, 2), qRgb(255, 0, 0)));
}

// With no earlier transition, the old screen passed to OnBeforeNewFrame is filled with the
// control's colour rather than left empty.
TEST(PicShowPainting, FirstOldImageIsTheColour)
{
    auto control = smallControl();
    control->show();
    control->setPicture(solidImage(QSize(16, 16), Qt::blue));
    control->setManual(true);
    QImage before;
    // The screen is copied because the callback gets a reference to the control's working image,
    // which later frames overwrite.
    control->OnBeforeNewFrame = [&](TCustomPicShow*, const QImage&, QImage& screen) {
        before = screen.copy();
    };
    control->Execute();
    // The check comes after setProgress, so that in Manual mode at least one frame has been
    // produced and the callback has run.
    control->setProgress(10);
    EXPECT_TRUE(allPixels(before, qRgb(255, 0, 0)));
    // A hand-driven transition stays busy until Stop.
    control->Stop();
}

// Each case runs style 118 at step 50 to completion and checks every pixel of the final frame:
// blue inside the expected rect, red elsewhere. A centred 32x24 picture lands at (64-32)/2 = 16
// and (48-24)/2 = 12. A centred 100x100 picture covers the whole frame. Stretch alone fills the
// area, while Stretch with StretchFine keeps the proportions, so 20x20 becomes 48x48 at x =
// (64-48)/2 = 8.
TEST(PicShowPlacement, EndFrameFollowsCentreStretchAndStretchFine)
{
    struct Case {
        QSize picture;
        bool center, stretch, stretchFine;
        QRect blue;
    } cases[] = {
        {{32, 24}, true, false, false, {16, 12, 32, 24}},
        {{32, 24}, false, false, false, {0, 0, 32, 24}},
        {{100, 100}, true, false, false, {0, 0, 64, 48}},
        {{20, 20}, true, true, false, {0, 0, 64, 48}},
        {{20, 20}, true, true, true, {8, 0, 48, 48}},
        {{40, 10}, false, true, true, {0, 16, 64, 16}},
        {{16, 12}, true, true, true, {0, 0, 64, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.picture.width() << "x" << c.picture.height() << " center " << c.center
                     << " stretch " << c.stretch << " fine " << c.stretchFine);
        auto control = smallControl();
        control->setStyle(118);
        control->setStep(50);
        control->setPicture(solidImage(c.picture, Qt::blue));
        control->setCenter(c.center);
        control->setStretch(c.stretch);
        control->setStretchFine(c.stretchFine);
        // Step 50 keeps each run to two frames, 50 and 100; only the end frame is examined.
        ASSERT_TRUE(runToCompletion(*control));
        const QImage frame = control->frameBitmap();
        // The frame always has the control's size; an oversize picture is clipped to it.
        ASSERT_EQ(frame.size(), QSize(64, 48));
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(frame.pixel(x, y),
                          c.blue.contains(x, y) ? qRgb(0, 0, 255) : qRgb(255, 0, 0))
                    << x << "," << y;
    }
}

// The tiled background and the caption are composed into the new image before it is revealed, so
// the final frame equals the image handed to OnAfterNewFrame.
TEST(PicShowPlacement, CaptionAndBackgroundGoIntoTheNewImage)
{
    auto control = smallControl();
    control->setPicture(solidImage(QSize(10, 10), Qt::blue));
    control->setBgPicture(solidImage(QSize(3, 3), Qt::green));
    control->setBgMode(bmTiled);
    control->setShowCaption(true);
    control->setShowCaptionShadow(true);
    control->setImageCaption(QStringLiteral("Hi"));
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setStyleStrategy(QFont::NoAntialias);
    control->setCaptionFont(font);
    control->setCaptionColor(Qt::white);
    control->setStyle(118);
    // Step 100 reaches the end in a single frame.
    control->setStep(100);
    QImage newImage;
    // The picture argument is kept; per the checks below it is the composed image with background
    // and caption, not the bare 10x10 picture.
    control->OnAfterNewFrame = [&](TCustomPicShow*, const QImage& picture, QImage&) {
        newImage = picture;
    };
    ASSERT_TRUE(runToCompletion(*control));
    EXPECT_EQ(control->frameBitmap(), newImage);
    // The 10x10 picture is centred in 64x48, starting at (64-10)/2 = 27 and (48-10)/2 = 19.
    EXPECT_TRUE(allPixels(newImage, QRect(27, 19, 10, 10), qRgb(0, 0, 255)));
    // The bottom-right corner lies outside the picture and shows the tiled green background.
    EXPECT_EQ(newImage.pixel(63, 47), qRgb(0, 255, 0));
    // The caption at the top-left corner: white text with black shadow from (8, 8) on.
    int white = 0;
    int black = 0;
    // Only pure white and pure black are counted. Because antialiasing is off, every text and
    // shadow pixel is one of these, and neither the blue nor the green ever matches.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb pixel = newImage.pixel(x, y);
            if (pixel == qRgb(255, 255, 255) || pixel == qRgb(0, 0, 0)) {
                ASSERT_GE(x, 8);
                ASSERT_GE(y, 8);
                (pixel == qRgb(0, 0, 0) ? black : white)++;
            }
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(black, 0);
}
