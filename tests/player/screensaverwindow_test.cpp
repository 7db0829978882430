// The full-screen show on the offscreen platform: scenes in order over the background, the
// inputs that end it, and pictures that cannot be shown.
#include "output/outputfile.h"
#include "picshow/PicShow.h"
#include "platform/error.h"
#include "engine/randomsource.h"
#include "player/playerproject.h"
#include "player/screensaverwindow.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"
#include "tests/output/buildfixture.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>

namespace gf::test
{
namespace
{

using namespace gf::ini;

// The tests write scenes and keys into the working project, build a .scr from it with buildOutput,
// then play that file in a ScreenSaverWindow and read colours back from the show's frame bitmap.
class ScreenSaverWindowTest : public BuildFixture
{
protected:
    // Writes a 120 by 90 BMP of one flat colour under media/ and returns its path. A failed save
    // is only reported by EXPECT_TRUE, so the path comes back either way. Because the fill is
    // flat, any pixel inside the scene has exactly that colour, which centre() relies on.
    QString picture(const QString& name, const QColor& color)
    {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dirs.path("media/" + name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    // Two scenes, red then blue, each cut in at actual size and on show for no time, over a
    // green background.
    QString buildShow(bool randomOrder = false)
    {
        // Scene 0 is red and scene 1 is blue, so with randomOrder false the show runs red, blue,
        // red.
        addScene(0, picture("red.bmp", Qt::red));
        addScene(1, picture("blue.bmp", Qt::blue));
        IniStore p = project();
        for (int n : {0, 1}) {
            // A cut finishes at once and a duration of 0 moves straight on, so each OnComplete
            // follows quickly and the 5 s waits below are only a safety bound.
            p.writeInteger(section::Pictures, sceneKey(n, SceneKey::TransitionMode), -2);
            p.writeInteger(section::Pictures, sceneKey(n, SceneKey::Size), 1);
            p.writeInteger(section::Pictures, sceneKey(n, SceneKey::SceneDuration), 0);
            // Captions are off so no caption text can land on the pixels the tests check.
            p.writeBool(section::Pictures, sceneKey(n, SceneKey::ShowCaption), false);
        }
        p.writeBool(section::Picture, key::ShowImageRandomly, randomOrder);
        // Green is the middle byte, so 0x00ff00 gives green whether the value is read as RGB or in
        // the low-byte-red order that colorFromColorRef uses.
        p.writeInteger(section::Background, key::BackgroundColor, 0x00ff00);
        return buildOutput(request(dirs.path("out/show.scr")), progress);
    }

    // Samples the middle of the frame. In these tests the scene picture covers it.
    static QColor centre(const ScreenSaverWindow& w)
    {
        const QImage& frame = w.picShow()->frameBitmap();
        return frame.pixelColor(frame.width() / 2, frame.height() / 2);
    }
    // Samples near the top-left corner. A 120 by 90 picture at actual size leaves that pixel to
    // the background while the frame is larger than the picture.
    static QColor corner(const ScreenSaverWindow& w)
    {
        return w.picShow()->frameBitmap().pixelColor(2, 2);
    }
};

TEST_F(ScreenSaverWindowTest, ShowsTheScenesInOrderOverTheBackground)
{
    // The built .scr carries its own project, which embedded() confirms. The working project file
    // is what the player falls back to when it is bare.
    PlayerProject project(buildShow(), workingProjectFile());
    ASSERT_TRUE(project.embedded());
    const ShowSettings settings = readShowSettings(project.ini());
    // A fixed seed makes any random choice in the show repeat from run to run.
    RandomSource random(1);
    ScreenSaverWindow w(project, settings, random);
    // The spy is connected before start() so the first OnComplete cannot be missed.
    QSignalSpy complete(w.picShow(), &TCustomPicShow::OnComplete);
    w.start();
    // Three completions cover the wrap from the last scene back to the first. currentScene()
    // therefore runs 0, 1, 0, which is i % 2.
    const QColor expected[] = {Qt::red, Qt::blue, Qt::red};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(complete.wait(5000)) << "transition " << i;
        EXPECT_EQ(w.currentScene(), i % 2);
        EXPECT_EQ(centre(w), expected[i]) << i;
        EXPECT_EQ(corner(w), QColor(Qt::green)) << i;
    }
    // The frame bitmap is made at the window's size, which is why the corner sample lies outside
    // the scene.
    EXPECT_EQ(w.picShow()->frameBitmap().size(), w.size());
}

TEST_F(ScreenSaverWindowTest, ClearOldImageGoesToTheBackgroundBeforeTheNextScene)
{
    // buildShow() sets up the two scenes and writes show.scr, which is not used. ClearOldImage is
    // then turned on in the same project and a second file is built from it.
    const QString scr = [&] {
        buildShow();
        project().writeBool(section::Picture, key::ClearOldImage, true);
        return buildOutput(request(dirs.path("out/clear.scr")), progress);
    }();
    PlayerProject project(scr, workingProjectFile());
    RandomSource random(1);
    ScreenSaverWindow w(project, readShowSettings(project.ini()), random);
    QSignalSpy complete(w.picShow(), &TCustomPicShow::OnComplete);
    w.start();
    // The first scene comes onto an empty screen; before the second the red one is cleared.
    const QColor expected[] = {Qt::red, Qt::green, Qt::blue, Qt::green, Qt::red};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(complete.wait(5000)) << "transition " << i;
        EXPECT_EQ(centre(w), expected[i]) << i;
    }
}

TEST_F(ScreenSaverWindowTest, BackgroundPictureIsTakenFromTheScreenSaver)
{
    buildShow();
    IniStore p = project();
    // Mode 2 with an image path puts the yellow picture behind the scenes in place of the green
    // colour that buildShow set.
    p.writeInteger(section::Background, key::BackgroundMod, 2);
    p.writeString(section::Background, key::BackgroundImage, picture("bg.bmp", Qt::yellow));
    const QString scr = buildOutput(request(dirs.path("out/bg.scr")), progress);
    // Deleting the source picture after the build shows that the player takes the background from
    // the .scr and not from the media folder.
    QFile::remove(dirs.path("media/bg.bmp"));

    PlayerProject project(scr, workingProjectFile());
    ASSERT_TRUE(project.has(PieceRole::Background, 0));
    RandomSource random(1);
    ScreenSaverWindow w(project, readShowSettings(project.ini()), random);
    QSignalSpy complete(w.picShow(), &TCustomPicShow::OnComplete);
    w.start();
    ASSERT_TRUE(complete.wait(5000));
    EXPECT_EQ(centre(w), QColor(Qt::red));
    EXPECT_EQ(corner(w), QColor(Qt::yellow));
}

TEST_F(ScreenSaverWindowTest, InputsEndTheShowAsTheExitOptionsSay)
{
    // One file serves every case. Each case makes a fresh project and window and overrides the
    // three exit options read from it.
    const QString scr = buildShow();
    struct Case {
        const char* name;
        bool onKey, onClick, onMove;
        QEvent::Type event;
        int key;
        int moveBy;
        bool ends;
    };
    // Escape ends the show with all options off. Each other input ends it only when its own option
    // is on, whatever the other two say. A move of 40 pixels ends the show, while 3 pixels is a
    // jitter and does not.
    const Case cases[] = {
        {"escape always", false, false, false, QEvent::KeyPress, Qt::Key_Escape, 0, true},
        {"a key", true, false, false, QEvent::KeyPress, Qt::Key_A, 0, true},
        {"a key, not wanted", false, true, true, QEvent::KeyPress, Qt::Key_A, 0, false},
        {"a click", false, true, false, QEvent::MouseButtonPress, 0, 0, true},
        {"a click, not wanted", true, false, true, QEvent::MouseButtonPress, 0, 0, false},
        {"a move", false, false, true, QEvent::MouseMove, 0, 40, true},
        {"a jitter", false, false, true, QEvent::MouseMove, 0, 3, false},
        {"a move, not wanted", true, true, false, QEvent::MouseMove, 0, 40, false},
    };
    for (const Case& c : cases) {
        PlayerProject project(scr, workingProjectFile());
        ShowSettings settings = readShowSettings(project.ini());
        settings.exitOnKeyPress = c.onKey;
        settings.exitOnMouseClick = c.onClick;
        settings.exitOnMouseMove = c.onMove;
        RandomSource random(1);
        ScreenSaverWindow w(project, settings, random);
        QSignalSpy ended(&w, &ScreenSaverWindow::ended);
        // Events are sent straight to the picShow widget, and start() is never called, so the exit
        // rules act even before any scene is shown.
        QWidget* target = w.picShow();
        if (c.event == QEvent::KeyPress) {
            QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(target, &e);
        } else if (c.event == QEvent::MouseButtonPress) {
            QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &e);
        } else {
            // The first move gives the pointer's start point. The second moves it moveBy pixels to
            // the right, which is what the jitter and move cases measure.
            for (const QPointF at : {QPointF(100, 100), QPointF(100 + c.moveBy, 100)}) {
                QMouseEvent e(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
                QApplication::sendEvent(target, &e);
            }
        }
        EXPECT_EQ(ended.count(), c.ends ? 1 : 0) << c.name;
        if (c.ends) {
            // An input ends the show with code 0. The last test shows code 1 when no picture can
            // be shown.
            EXPECT_EQ(ended.at(0).at(0).toInt(), 0) << c.name;
        }
    }
}

TEST_F(ScreenSaverWindowTest, FinishCountsTheSceneOnScreenUntilThen)
{
    addScene(0, picture("red.bmp", Qt::red));
    // 120 s is far longer than the test runs, so finish() always comes while scene 0 is still on
    // screen and the scene never ends by itself.
    project().writeInteger(section::Pictures, sceneKey(0, SceneKey::SceneDuration), 120);
    const QString scr = buildOutput(request(dirs.path("out/finish.scr")), progress);
    struct Case {
        const char* name;
        int transitionMode; // -2: a cut; else a style, at the slowest speed
        bool whole;         // finished once the scene is whole, else during its transition
    };
    // At speed 1, stepForSpeed gives 2, so a style transition takes 50 frames of 40 ms, which is
    // 2000 ms. The first OnProgress therefore arrives while the scene is still coming in.
    const Case cases[] = {{"standing", -2, true}, {"coming in", 1, false}};
    for (const Case& c : cases) {
        PlayerProject project(scr, workingProjectFile());
        ShowSettings settings = readShowSettings(project.ini());
        settings.scenes[0].transitionMode = c.transitionMode;
        settings.speed = 1;
        RandomSource random(1);
        ScreenSaverWindow w(project, settings, random);
        QSignalSpy ended(&w, &ScreenSaverWindow::ended);
        QSignalSpy complete(w.picShow(), &TCustomPicShow::OnComplete);
        QSignalSpy frame(w.picShow(), &TCustomPicShow::OnProgress);
        w.start();
        // A cut is waited for until it completes. A style is waited for only until its first
        // progress frame, so the scene is still mid-transition.
        ASSERT_TRUE((c.whole ? complete : frame).wait(5000)) << c.name;
        // Busy() is what separates the two cases: true during a transition and false once the
        // scene stands whole.
        ASSERT_EQ(w.picShow()->Busy(), !c.whole) << c.name;
        // finish() ends the show without emitting ended, yet it still closes the current scene's
        // record in stats().
        w.finish();

        EXPECT_EQ(ended.count(), 0) << c.name;
        ASSERT_EQ(w.stats().scenes.size(), 1u) << c.name;
        const ShowStats::Scene& scene = w.stats().scenes[0];
        EXPECT_TRUE(scene.ended) << c.name;
        // Held time builds up only after the transition is over. A scene finished mid-transition
        // records none.
        EXPECT_EQ(scene.heldMs > 0, c.whole) << c.name;
        // Even a cut records some transition time, so the report always has a transition figure to
        // print.
        EXPECT_GT(scene.transitionMs, 0) << c.name;
        const QString report = statsReport(w.stats());
        // The line ends the report and gives both times in seconds with three decimals, then the
        // set duration of 120 s, then "(ended)".
        EXPECT_TRUE(report.contains(QRegularExpression(
            R"(\nScene 0: on screen \d+\.\d{3} s after its transition of \d+\.\d{3} s )"
            R"(\(set: 120 s\) \(ended\)\n$)")))
            << report.toStdString();
    }
}

TEST_F(ScreenSaverWindowTest, PicturesThatCannotBeShownAreSkippedAndNoneEndsTheShow)
{
    // The file holds plain text under a .jpg name, so it cannot be loaded as a picture. The show
    // is expected to skip it and land on scene 1.
    addScene(0, media("broken.jpg", "not a jpeg at all"));
    addScene(1, picture("blue.bmp", Qt::blue));
    project().writeInteger(section::Pictures, sceneKey(1, SceneKey::TransitionMode), -2);
    project().writeBool(section::Picture, key::ShowImageRandomly, false);
    {
        PlayerProject project(buildOutput(request(dirs.path("out/skip.scr")), progress),
                              workingProjectFile());
        RandomSource random(1);
        ScreenSaverWindow w(project, readShowSettings(project.ini()), random);
        QSignalSpy complete(w.picShow(), &TCustomPicShow::OnComplete);
        w.start();
        ASSERT_TRUE(complete.wait(5000));
        EXPECT_EQ(w.currentScene(), 1);
        EXPECT_EQ(centre(w), QColor(Qt::blue));
    }

    // The working project is removed so the second build starts over with the broken picture as
    // its only scene.
    IniStore::removeFile(workingProjectFile());
    addScene(0, media("broken.jpg", "not a jpeg at all"));
    PlayerProject project(buildOutput(request(dirs.path("out/none.scr")), progress),
                          workingProjectFile());
    RandomSource random(1);
    ScreenSaverWindow w(project, readShowSettings(project.ini()), random);
    QSignalSpy ended(&w, &ScreenSaverWindow::ended);
    w.start();
    // With nothing showable the show ends by itself with code 1, instead of waiting for input.
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(ended.at(0).at(0).toInt(), 1);
}

TEST_F(ScreenSaverWindowTest, BarePlayerShowsTheWorkingProjectFromItsPaths)
{
    addScene(0, picture("red.bmp", Qt::red));
    // The player image followed by le32(0) carries no project of its own. embedded() is false, and
    // pictures are loaded from the paths in the working project.
    const QString bare = dirs.writeFile("working/previewscreensaver.scr", playerImage + le32(0));
    PlayerProject project(bare, workingProjectFile());
    EXPECT_FALSE(project.embedded());
    EXPECT_TRUE(project.has(PieceRole::ScenePicture, 0));
    // The working project has no splash, so has() answers false for that role.
    EXPECT_FALSE(project.has(PieceRole::Splash, 0));
    const QImage image = project.loadPicture(PieceRole::ScenePicture, 0);
    EXPECT_EQ(image.size(), QSize(120, 90));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));

    // Without a working project a bare player has nothing to read. The constructor throws Error,
    // and ADD_FAILURE catches the case where it returns instead.
    IniStore::removeFile(workingProjectFile());
    try {
        PlayerProject none(bare, workingProjectFile());
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith("Cannot open file " + workingProjectFile())) << e.what();
    }
}

} // namespace
} // namespace gf::test
