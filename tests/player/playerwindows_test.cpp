// The player's other windows on the offscreen platform: the splash before the first scene, the
// settings window, and the preview monitor's picture.
#include "picshow/PicShow.h"
#include "engine/randomsource.h"
#include "player/playerproject.h"
#include "player/previewmonitor.h"
#include "player/screensaverwindow.h"
#include "player/settingswindow.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"
#include "tests/output/buildfixture.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace gf::test
{
namespace
{

using namespace gf::ini;

class PlayerWindowsTest : public BuildFixture
{
protected:
    QString picture(const QString& name, const QColor& color, QSize size = QSize(120, 90))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dirs.path("media/" + name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    void oneRedScene()
    {
        addScene(0, picture("red.bmp", Qt::red));
        IniStore p = project();
        p.writeInteger(section::Pictures, sceneKey(0, SceneKey::TransitionMode), -2);
        p.writeInteger(section::Pictures, sceneKey(0, SceneKey::SceneDuration), 0);
        p.writeBool(section::Pictures, sceneKey(0, SceneKey::ShowCaption), false);
    }
};

TEST_F(PlayerWindowsTest, TheSplashComesBeforeTheFirstSceneForItsSeconds)
{
    oneRedScene();
    IniStore p = project();
    p.writeString(section::Splash, key::SplashScreenImage, picture("splash.bmp", Qt::yellow));
    p.writeInteger(section::Splash, key::SplashInterval, 1);
    p.writeBool(section::Splash, key::SplashFadeOut, false);
    p.writeInteger(section::Splash, key::SplashFullScreen, 1);
    PlayerProject project(buildOutput(request(dirs.path("out/splash.scr")), progress),
                          workingProjectFile());
    RandomSource random(1);
    ScreenSaverWindow w(project, readShowSettings(project.ini()), random);
    QSignalSpy splashEnded(&w, &ScreenSaverWindow::splashEnded);
    QSignalSpy complete(w.picShow(), &TCustomPicShow::OnComplete);
    w.start();
    ASSERT_TRUE(w.showingSplash());
    QWidget* splash = w.findChild<QWidget*>("SplashScreen");
    ASSERT_NE(splash, nullptr);
    const QImage shown = splash->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::yellow));
    EXPECT_EQ(w.currentScene(), -1);

    ASSERT_TRUE(splashEnded.wait(5000));
    EXPECT_FALSE(w.showingSplash());
    ASSERT_TRUE(complete.count() > 0 || complete.wait(5000));
    EXPECT_EQ(w.currentScene(), 0);
}

TEST_F(PlayerWindowsTest, SettingsWindowShowsWhatTheProjectSaysAndOpensOnlyWebPages)
{
    oneRedScene();
    IniStore p = project();
    const QString& s = section::CustomizeSettingDlg;
    p.writeString(s, key::ScreensaverName, "Harbour Lights");
    p.writeString(s, key::Author, "Ann");
    p.writeString(s, key::Company, "Quay & Co");
    p.writeString(s, key::website, "https://harbour.example.org/");
    p.writeString(s, key::BannerFile, picture("banner.bmp", Qt::cyan, QSize(415, 63)));
    p.writeBool(s, key::UsingBannerLink, true);
    p.writeString(s, key::BannerLink, "file:///etc/passwd");
    // A readme in Latin-1 (not valid UTF-8).
    const QString readme = dirs.writeFile("media/readme.txt", QByteArray("Caf\xe9 au lait\n"));
    readmeTextFile = readme;
    PlayerProject project(buildOutput(request(dirs.path("out/about.scr")), progress),
                          workingProjectFile());

    const AboutScreenSaver about = readAboutScreenSaver(project);
    SettingsWindow w(about);
    EXPECT_EQ(w.windowTitle(), "Harbour Lights");
    EXPECT_EQ(w.findChild<QLabel*>("AuthorLabel")->text(), "Ann");
    EXPECT_EQ(w.findChild<QLabel*>("CompanyLabel")->text(), "Quay & Co");
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("ReadmeText")->toPlainText(),
              QString::fromUtf8("Caf\u00e9 au lait\n"));
    ASSERT_NE(w.findChild<QLabel*>("BannerImage"), nullptr);

    RecordingShell shell;
    w.findChild<QPushButton*>("WebsiteButton")->click();
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0].toString(), "https://harbour.example.org/");
    // The banner's link is no web page: it is no link at all.
    QLabel* banner = w.findChild<QLabel*>("BannerImage");
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(banner, &click);
    EXPECT_EQ(shell.opened.size(), 1);
}

TEST_F(PlayerWindowsTest, PreviewMonitorShowsThePreviewPictureOrTheFirstScene)
{
    oneRedScene();
    project().writeInteger(section::Background, key::BackgroundColor, 0x00ff00);
    {
        PlayerProject plain(buildOutput(request(dirs.path("out/plain.scr")), progress),
                            workingProjectFile());
        const QImage first = previewMonitorPicture(plain, readShowSettings(plain.ini()));
        ASSERT_EQ(first.size(), kPreviewMonitorSize);
        EXPECT_EQ(first.pixelColor(76, 56), QColor(Qt::red));
        EXPECT_EQ(first.pixelColor(0, 56), QColor(Qt::green)); // 4:3 fitted into 152 x 112
    }
    project().writeString(section::CustomizePreviewDlg, key::PreviewImage,
                          picture("monitor.bmp", Qt::magenta));
    PlayerProject own(buildOutput(request(dirs.path("out/own.scr")), progress),
                      workingProjectFile());
    const QImage picture = previewMonitorPicture(own, readShowSettings(own.ini()));
    PreviewMonitor monitor(picture, Qt::black);
    EXPECT_EQ(monitor.size(), kPreviewMonitorSize);
    const QImage drawn = monitor.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(10, 10), QColor(Qt::magenta));
}

} // namespace
} // namespace gf::test
