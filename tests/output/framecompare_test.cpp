// One show drawn at ten moments by every front end: the tool (glimmerfold --frame-at), the Linux
// screen saver (SHOW.scr --frame-at), the Windows screen saver under Wine (the same), the
// video's frame source and the web page in headless Chromium (SHOW.html#frame-at=MS). All must
// give the same pixels.
//
// The show has a splash that fades, ten scenes shuffled from the project's seed, with
// transitions of every family (the cut, rectangles, shapes drawn at random and not, pixel
// mixes, styles drawn at random from the set), pictures that move and pictures over a soft
// copy of themselves. Its pictures are PNG and BMP files: both are lossless, so every system's
// decoders give the same pixels for them (JPEG decoders may round differently). Some scenes
// have captions, in several families and styles, over still and moving pictures: every front
// end draws them from the fonts the screen saver carries, which the tool resolves as the build
// does.
#include "engine/frameat.h"
#include "output/showframes.h"
#include "platform/pictureadapter.h"
#include "project/projectcipher.h"
#include "tests/support/testfolders.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <vector>

namespace gf::test
{
namespace
{

const QSize kSize(320, 240);
// The moments, in ms: the splash fading in, then one in every 1120 ms of the first round (a
// scene takes 1400 ms: a transition of 400 ms and a second on screen), so each shows something
// else, some of them during a transition.
const std::vector<std::int64_t> kTimes = {400,  1480, 2600, 3720, 4840,
                                          5960, 7080, 8200, 9320, 10440};

struct ProgramRun {
    int code = -1;
    QString output;
};

ProgramRun
runProgram(const QString& program, const QStringList& args,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForStarted(30000))
        return ProgramRun{-1, program + QStringLiteral(" did not start")};
    p.waitForFinished(300000);
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// A picture that differs everywhere: a gradient, rings and a colour of its own.
QImage scenePicture(int n, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 255) / size.width(), (y * 255) / size.height(), 25 * n));
    QPainter p(&image);
    p.setPen(QPen(QColor::fromHsv((n * 36) % 360, 255, 255), 3));
    for (int r = 8; r < size.width(); r += 14)
        p.drawEllipse(QPoint(size.width() / 3, size.height() / 2), r, r * 2 / 3);
    return image;
}

// A scene's caption: its text (none: no caption), family, size, style and place.
struct CaptionRow {
    const char* text;
    const char* family;
    int points;
    bool bold;
    bool italic;
    bool underline;
    int position;
};
const CaptionRow kNoCaption = {"", "Arial", 12, false, false, false, 0};

// Scene n: its picture's file, size code, transition, motion, caption, and whether the
// picture stands over a soft copy of itself.
struct SceneRow {
    const char* file;
    QSize picture;
    int size;
    int transition;
    int motion;
    CaptionRow caption;
    int backdrop = 0;
};
const SceneRow kScenes[] = {
    // no transition, a caption in the default family
    {"cut.png", {200, 150}, 3, -2, 0, {"Harbour at dusk", "Arial", 15, false, false, false, 4}},
    // a part copied into a rectangle
    {"rectangles.bmp", {400, 300}, 2, 5, 0, kNoCaption},
    // another, the picture zooming in under a bold caption
    {"slide.png", {240, 180}, 1, 40, 1, {"Zoom, bold", "Arial", 12, true, false, false, 0}},
    // a shape drawn at random, a serif caption in italic
    {"shred.bmp",
     {320, 200},
     3,
     65,
     0,
     {"Quay 7 italic", "Times New Roman", 14, false, true, false, 5}},
    {"circle.png", {300, 260}, 3, 95, 4, kNoCaption}, // a shape, panning
    // another shape, an underlined caption in a family of another name, the picture over a
    // soft copy of itself
    {"shapes.png",
     {180, 240},
     3,
     126,
     0,
     {"Dunes", "DejaVu Sans Mono", 16, false, false, true, 2},
     1},
    {"fade.bmp", {320, 240}, 2, 118, 0, kNoCaption}, // pixels mixed
    // pixels, moving as the scene's number says, with a caption over the moving picture
    {"pixels.png", {260, 200}, 3, 121, 7, {"Über Ångström", "Arial", 13, false, false, false, 3}},
    // drawn from the set, zooming out over a soft copy of itself
    {"random1.bmp", {200, 200}, 3, -1, 2, kNoCaption, 1},
    {"random2.png", {360, 240}, 2, -1, 0, kNoCaption}, // drawn from the set
};

class FrameCompareTest : public FoldersTest
{
protected:
    // The project as plain INI text, its pictures beside it.
    QString writeProject()
    {
        const QString media = dirs.path(QStringLiteral("media"));
        QDir().mkpath(media);
        QString ini = QStringLiteral("[Picture]\nImageCount=10\nShowImageRandomly=1\n"
                                     "ClearOldImage=0\n[Pictures]\n");
        int n = 0;
        for (const SceneRow& row : kScenes) {
            const QString path = media + QLatin1Char('/') + QLatin1String(row.file);
            EXPECT_TRUE(scenePicture(n, row.picture).save(path)) << path.toStdString();
            ini += QStringLiteral("File%1=%2\nFile%1Size=%3\nFile%1SceneDuration=1\n"
                                  "File%1TransitionMode=%4\n"
                                  "File%1Motion=%5\nFile%1MotionAmount=20\n"
                                  "File%1Backdrop=%6\n")
                       .arg(n)
                       .arg(path)
                       .arg(row.size)
                       .arg(row.transition)
                       .arg(row.motion)
                       .arg(row.backdrop);
            const CaptionRow& c = row.caption;
            ini += QStringLiteral("File%1ShowCaption=%2\nFile%1Caption=%3\n"
                                  "File%1CaptionFontName=%4\nFile%1CaptionFontSize=%5\n"
                                  "File%1FfsBold=%6\nFile%1FfsItalic=%7\n"
                                  "File%1FfsUnderline=%8\nFile%1CaptionPosition=%9\n")
                       .arg(n)
                       .arg(*c.text ? 1 : 0)
                       .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.family))
                       .arg(c.points)
                       .arg(c.bold ? 1 : 0)
                       .arg(c.italic ? 1 : 0)
                       .arg(c.underline ? 1 : 0)
                       .arg(c.position);
            // An outline on the first caption, a band behind the bold one and the moving one.
            ini += QStringLiteral("File%1FontColor=%2\nFile%1CaptionShadow=1\n"
                                  "File%1CaptionOutline=%3\nFile%1CaptionBand=%4\n")
                       .arg(n)
                       .arg(n % 2 ? 16777215 : 65535)
                       .arg(n == 0 ? 1 : 0)
                       .arg(n == 2 || n == 7 ? 1 : 0);
            ++n;
        }
        const QString splash = media + QStringLiteral("/splash.bmp");
        EXPECT_TRUE(scenePicture(11, QSize(120, 90)).save(splash));
        ini += QStringLiteral("[Transition]\nTransitionStep=5\n[Splash]\nSplashScreenImage=%1\n"
                              "SplashFullScreen=0\nSplashInterval=1\nSplashFadeOut=1\n"
                              "[Background]\nBackgroundMod=1\nBackgroundColor=4210752\n"
                              "[ExitOption]\nExitOnMouseMove=0\n"
                              "[CustomizeSettingDlg]\nScreensaverName=Frames\n")
                   .arg(splash);
        return dirs.writeFile(QStringLiteral("project.ini"), ini.toUtf8());
    }
};

// How many pixels differ, and the first one that does.
QString difference(const QImage& expected, const QImage& actual)
{
    if (actual.isNull())
        return QStringLiteral("no picture");
    if (actual.size() != expected.size())
        return QStringLiteral("%1x%2 instead of %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    QString first;
    for (int y = 0; y < e.height(); ++y) {
        for (int x = 0; x < e.width(); ++x) {
            if ((a.pixel(x, y) & 0xffffff) == (e.pixel(x, y) & 0xffffff))
                continue;
            if (count++ == 0)
                first = QStringLiteral(" (first at %1,%2: %3 instead of %4)")
                            .arg(x)
                            .arg(y)
                            .arg(a.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                            .arg(e.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
        }
    }
    return count == 0 ? QString() : QStringLiteral("%1 pixels differ%2").arg(count).arg(first);
}

TEST_F(FrameCompareTest, EveryFrontEndDrawsTheSamePixelsAtTenMoments)
{
    const QString tool = QStringLiteral(GF_TOOL_PROGRAM);
    const QString ini = writeProject();
    const QString project = dirs.path(QStringLiteral("frames.sca"));
    ProgramRun r = runProgram(tool, {QStringLiteral("--import-ini"), ini, project});
    ASSERT_EQ(r.code, 0) << r.output.toStdString();

    const QString linuxSaver = dirs.path(QStringLiteral("Frames.scr"));
    r = runProgram(tool,
                   {QStringLiteral("--build"), project, QStringLiteral("--output"), linuxSaver});
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    // It carries a font for each family and style its captions use.
    r = runProgram(tool, {QStringLiteral("--list"), linuxSaver});
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    for (const char* font : {"font 1", "font 2", "font 3", "font 4"})
        EXPECT_TRUE(r.output.contains(QLatin1String(font))) << font << "\n"
                                                            << r.output.toStdString();
    EXPECT_FALSE(r.output.contains(QLatin1String("font 5"))) << r.output.toStdString();

    // The Windows screen saver, where the build has one and Wine is there.
    QString windows;
    QProcessEnvironment wine = QProcessEnvironment::systemEnvironment();
#ifdef GF_WINE_PREFIX
    windows = dirs.path(QStringLiteral("Frames-windows.scr"));
    r = runProgram(tool, {QStringLiteral("--build"), project, QStringLiteral("--output"), windows,
                          QStringLiteral("--target"), QStringLiteral("windows")});
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    wine.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(GF_WINE_PREFIX));
    wine.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    wine.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    if (!QFileInfo::exists(QStringLiteral(GF_WINE_PREFIX "/system.reg"))) {
        QDir().mkpath(QStringLiteral(GF_WINE_PREFIX));
        r = runProgram(QStringLiteral("wineboot"), {QStringLiteral("-i")}, wine);
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
    }
#endif

    // The web page, where the build has its runtime: every frame drawn by one Chromium.
    QString webFrames;
#ifdef GF_WEB_PAGE_FRAMES
    const QString page = dirs.path(QStringLiteral("Frames.html"));
    r = runProgram(tool, {QStringLiteral("--build"), project, QStringLiteral("--output"), page});
    ASSERT_EQ(r.code, 0) << r.output.toStdString();
    webFrames = dirs.path(QStringLiteral("web"));
    QDir().mkpath(webFrames);
    QStringList pageArgs = {QStringLiteral(GF_WEB_PAGE_FRAMES), page,
                            QStringLiteral("%1x%2").arg(kSize.width()).arg(kSize.height()),
                            webFrames};
    for (const std::int64_t ms : kTimes)
        pageArgs << QString::number(ms);
    r = runProgram(QStringLiteral("node"), pageArgs);
    EXPECT_EQ(r.code, 0) << r.output.toStdString();
#endif

    // The video's frames come from the same stepped show, one frame a step.
    ShowFrames video(ini, kSize, kFrameAtRate, nullptr);
    std::int64_t videoStep = -1;

    const QString size = QStringLiteral("%1x%2").arg(kSize.width()).arg(kSize.height());
    std::vector<QImage> frames;
    for (const std::int64_t ms : kTimes) {
        SCOPED_TRACE(std::to_string(ms) + " ms");
        const QString at = QString::number(ms);
        const QString toolOut = dirs.path(QStringLiteral("tool-%1.png").arg(ms));
        r = runProgram(tool, {QStringLiteral("--frame-at"), at, QStringLiteral("--size"), size,
                              QStringLiteral("--out"), toolOut, project});
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
        const QImage expected(toolOut);
        ASSERT_FALSE(expected.isNull());
        frames.push_back(expected);

        const QString linuxOut = dirs.path(QStringLiteral("linux-%1.png").arg(ms));
        r = runProgram(linuxSaver, {QStringLiteral("--frame-at"), at, QStringLiteral("--size"),
                                    size, QStringLiteral("--out"), linuxOut});
        EXPECT_EQ(r.code, 0) << r.output.toStdString();
        EXPECT_EQ(difference(expected, QImage(linuxOut)).toStdString(), "") << "Linux player";

        if (!windows.isEmpty()) {
            const QString windowsOut = dirs.path(QStringLiteral("windows-%1.bmp").arg(ms));
            r = runProgram(QStringLiteral("wine"),
                           {windows, QStringLiteral("--frame-at"), at, QStringLiteral("--size"),
                            size, QStringLiteral("--out"), windowsOut},
                           wine);
            EXPECT_EQ(r.code, 0) << r.output.toStdString();
            EXPECT_EQ(difference(expected, QImage(windowsOut)).toStdString(), "")
                << "Windows player under Wine";
        }

        if (!webFrames.isEmpty()) {
            const QImage web(webFrames + QStringLiteral("/web-%1.png").arg(ms));
            EXPECT_EQ(difference(expected, web).toStdString(), "") << "web page in Chromium";
        }

        const std::int64_t step = ms * kFrameAtRate / 1000;
        while (videoStep < step) {
            ASSERT_TRUE(video.next());
            ++videoStep;
        }
        EXPECT_EQ(difference(expected, imageView(video.frame())).toStdString(), "") << "video";
    }
    // Ten different pictures: the moments show different things.
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i], frames[i - 1]) << kTimes[i] << " ms";
}

// A photo taken with the camera turned: a JPEG stored sideways whose EXIF data says "turn a
// quarter clockwise" (orientation 6). Every player reads that with the engine's EXIF reader
// and shows it upright: its four coloured quarters land where the tool shows them. (JPEG
// decoders round differently, so the colours are compared, not the pixels.)
TEST_F(FrameCompareTest, APhotoTakenSidewaysStandsUprightInEveryPlayer)
{
    // Stored 64 x 32: red, green on top; blue, yellow below. Upright it is 32 x 64: blue, red
    // on top; yellow, green below.
    QImage stored(64, 32, QImage::Format_RGB32);
    QPainter paint(&stored);
    paint.fillRect(0, 0, 32, 16, Qt::red);
    paint.fillRect(32, 0, 32, 16, Qt::green);
    paint.fillRect(0, 16, 32, 16, Qt::blue);
    paint.fillRect(32, 16, 32, 16, Qt::yellow);
    paint.end();
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(stored.save(&buffer, "JPG", 95));
    }
    const QByteArray tiff("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xff\xe1", 2);
    app1 += char((body.size() + 2) >> 8);
    app1 += char((body.size() + 2) & 0xff);
    const QString photo = dirs.writeFile(QStringLiteral("media/sideways.jpg"),
                                         jpeg.left(2) + app1 + body + jpeg.mid(2));
    const QString ini = dirs.writeFile(
        QStringLiteral("sideways.ini"),
        QStringLiteral("[Picture]\nImageCount=1\n[Pictures]\nFile0=%1\nFile0Size=2\n"
                       "File0SceneDuration=5\nFile0ShowCaption=0\nFile0TransitionMode=-2\n")
            .arg(photo)
            .toUtf8());
    const QString tool = QStringLiteral(GF_TOOL_PROGRAM);
    const QString project = dirs.path(QStringLiteral("sideways.sca"));
    ProgramRun r = runProgram(tool, {QStringLiteral("--import-ini"), ini, project});
    ASSERT_EQ(r.code, 0) << r.output.toStdString();

    struct Player {
        const char* name;
        QString target;
        QString program; // "wine" for the Windows player
    };
    std::vector<Player> players = {{"Linux", "linux", QString()}};
    QProcessEnvironment wine = QProcessEnvironment::systemEnvironment();
#ifdef GF_WINE_PREFIX
    players.push_back({"Windows, under Wine", "windows", QStringLiteral("wine")});
    wine.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(GF_WINE_PREFIX));
    wine.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    wine.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    if (!QFileInfo::exists(QStringLiteral(GF_WINE_PREFIX "/system.reg"))) {
        QDir().mkpath(QStringLiteral(GF_WINE_PREFIX));
        r = runProgram(QStringLiteral("wineboot"), {QStringLiteral("-i")}, wine);
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
    }
#endif
    const auto near = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) < 48 && std::abs(qGreen(a) - b.green()) < 48 &&
               std::abs(qBlue(a) - b.blue()) < 48;
    };
    for (const Player& p : players) {
        SCOPED_TRACE(p.name);
        const QString saver = dirs.path(QStringLiteral("sideways-%1.scr").arg(p.target));
        r = runProgram(tool, {QStringLiteral("--build"), project, QStringLiteral("--output"), saver,
                              QStringLiteral("--target"), p.target});
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
        const QString out = dirs.path(QStringLiteral("sideways-%1.bmp").arg(p.target));
        const QStringList args = {QStringLiteral("--frame-at"), QStringLiteral("1000"),
                                  QStringLiteral("--size"),     QStringLiteral("320x640"),
                                  QStringLiteral("--out"),      out};
        r = p.program.isEmpty() ? runProgram(saver, args)
                                : runProgram(p.program, QStringList{saver} + args, wine);
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
        const QImage frame(out);
        ASSERT_EQ(frame.size(), QSize(320, 640));
        // Stretched over the frame: each quarter 160 x 320.
        EXPECT_TRUE(near(frame.pixel(80, 160), Qt::blue));
        EXPECT_TRUE(near(frame.pixel(240, 160), Qt::red));
        EXPECT_TRUE(near(frame.pixel(80, 480), Qt::yellow));
        EXPECT_TRUE(near(frame.pixel(240, 480), Qt::green));
    }
}

} // namespace
} // namespace gf::test
