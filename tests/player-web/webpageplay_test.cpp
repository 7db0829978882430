// A built page played as a person opens it: from a file:// address in a Chromium window (kiosk,
// filling a private X server's screen), with the frames paced by the page itself. What the
// server shows is read back: the first scene, then the second after its time, in their colours.
#include "output/webpage.h"
#include "tests/support/privatedisplay.h"
#include "tests/support/testfolders.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

const QSize kScreen(320, 240);

class QuietProgress : public BuildProgress
{
public:
    void setMaximum(int) override {}
    void setPosition(int) override {}
};

// Channels apart by at most 24.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
           std::abs(a.blue() - b.blue()) <= 24;
}

TEST(WebPagePlayTest, AChromiumWindowShowsTheFirstSceneThenTheSecondInTheirColours)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty()) << "chromium is not installed";
    TestFolders dirs;
    // Two scenes of one colour each, stretched over the screen, in order, without a transition:
    // red for two seconds, then blue.
    QImage red(64, 48, QImage::Format_RGB32), blue(64, 48, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    blue.fill(QColor(30, 40, 210));
    ASSERT_TRUE(red.save(dirs.path(QStringLiteral("media/red.png"))));
    ASSERT_TRUE(blue.save(dirs.path(QStringLiteral("media/blue.png"))));
    QString ini = QStringLiteral("[Picture]\nImageCount=2\nShowImageRandomly=0\n[Pictures]\n");
    const char* files[] = {"red.png", "blue.png"};
    for (int n = 0; n < 2; ++n)
        ini += QStringLiteral("File%1=%2\nFile%1Size=2\nFile%1SceneDuration=2\n"
                              "File%1TransitionMode=-2\nFile%1ShowCaption=0\n")
                   .arg(n)
                   .arg(dirs.path(QStringLiteral("media/") + QLatin1String(files[n])));
    ini += QStringLiteral("[Background]\nBackgroundMod=1\nBackgroundColor=0\n"
                          "[CustomizeSettingDlg]\nScreensaverName=Two colours\n");

    WebPageRequest request;
    request.workingProjectFile = dirs.writeFile(QStringLiteral("project.ini"), ini.toUtf8());
    request.outputPath = dirs.path(QStringLiteral("Two colours.html"));
    request.tempFolder = dirs.root();
    request.pageFile = QStringLiteral(GF_WEB_PAGE_STUB);
    QuietProgress progress;
    const QString page = buildWebPage(request, progress);

    PrivateDisplay display(kScreen);
    ASSERT_TRUE(display.running()) << display.why().toStdString();
    QProcess browser;
    browser.setProcessEnvironment(display.environment());
    browser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    browser.start(chromium,
                  {QStringLiteral("--no-sandbox"), QStringLiteral("--kiosk"),
                   QStringLiteral("--user-data-dir=") + dirs.path(QStringLiteral("profile")),
                   QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
                   QStringLiteral("--disable-gpu"), QStringLiteral("--force-color-profile=srgb"),
                   QStringLiteral("--password-store=basic"), QStringLiteral("--mute-audio"),
                   QStringLiteral("--window-position=0,0"),
                   QStringLiteral("--window-size=%1,%2").arg(kScreen.width()).arg(kScreen.height()),
                   QUrl::fromLocalFile(page).toString()});
    ASSERT_TRUE(browser.waitForStarted(30000));
    const QPoint centre(kScreen.width() / 2, kScreen.height() / 2);
    const auto shows = [&](QColor colour) {
        return near(display.pixel(display.root(), centre), colour);
    };
    EXPECT_TRUE(pollUntil([&] { return shows(QColor(220, 30, 30)); }, browser, 60000))
        << "the first scene, red";
    EXPECT_TRUE(pollUntil([&] { return shows(QColor(30, 40, 210)); }, browser, 30000))
        << "the second scene, blue";
    browser.kill();
    browser.waitForFinished(10000);
}

// A little WAV file: 8-bit mono silence of a second.
QByteArray quietWave()
{
    const int samples = 8000;
    QByteArray wav("RIFF");
    const auto le32 = [&](int v) {
        for (int i = 0; i < 4; ++i)
            wav += char((v >> (8 * i)) & 255);
    };
    const auto le16 = [&](int v) {
        wav += char(v & 255);
        wav += char((v >> 8) & 255);
    };
    le32(36 + samples);
    wav += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(8000);
    le16(1);
    le16(8);
    wav += "data";
    le32(samples);
    wav += QByteArray(samples, char(128));
    return wav;
}

// The viewer's controls in a page that plays in headless Chromium: the sound mark and a tap,
// the arrows, a tap that pauses and one that goes on (tests/player-web/pagecontrols.mjs).
TEST(WebPagePlayTest, TheViewerTurnsTheSoundOnGoesOnAndBackAndPauses)
{
    TestFolders dirs;
    QString ini = QStringLiteral("[Picture]\nImageCount=3\nShowImageRandomly=0\n[Pictures]\n");
    for (int n = 0; n < 3; ++n) {
        QImage picture(48, 32, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(n * 100, 200, 220));
        const QString path = dirs.path(QStringLiteral("media/%1.png").arg(n));
        ASSERT_TRUE(picture.save(path));
        ini += QStringLiteral("File%1=%2\nFile%1Size=2\nFile%1SceneDuration=60\n"
                              "File%1TransitionMode=1\nFile%1ShowCaption=0\n")
                   .arg(n)
                   .arg(path);
    }
    ini += QStringLiteral("[Music]\nMusicCount=1\n[Musics]\nMusic1=%1\n")
               .arg(dirs.writeFile(QStringLiteral("media/quiet.wav"), quietWave()));
    WebPageRequest request;
    request.workingProjectFile = dirs.writeFile(QStringLiteral("project.ini"), ini.toUtf8());
    request.outputPath = dirs.path(QStringLiteral("controls.html"));
    request.tempFolder = dirs.root();
    request.pageFile = QStringLiteral(GF_WEB_PAGE_STUB);
    QuietProgress progress;
    const QString page = buildWebPage(request, progress);

    QProcess node;
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.start(QStringLiteral("node"), {QStringLiteral(GF_PAGE_CONTROLS), page});
    ASSERT_TRUE(node.waitForStarted(30000));
    ASSERT_TRUE(node.waitForFinished(150000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAll().toStdString();
}

} // namespace
} // namespace gf::test
