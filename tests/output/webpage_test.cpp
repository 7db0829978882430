// The web page of a show: the page without a show filled with its title, the facts its script
// reads and the show's data, last part first; and a build that is stopped leaves nothing.
#include "engine/files.h"
#include "engine/screensaverreader.h"
#include "output/stubfile.h"
#include "output/webpage.h"
#include "platform/error.h"
#include "tests/output/buildfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

namespace gf::test
{
namespace
{

class WebPageTest : public BuildFixture
{
protected:
    WebPageRequest pageRequest(const QString& output)
    {
        WebPageRequest r;
        r.workingProjectFile = request(output).workingProjectFile;
        r.readmeTextFile = readmeTextFile;
        r.outputPath = output;
        r.tempFolder = dirs.path(QStringLiteral("work"));
        QDir().mkpath(r.tempFolder);
        r.pageFile = dirs.writeFile(
            QStringLiteral("program/webpage.dat"),
            packStub("<title><!--GF-TITLE--></title><script><!--GF-SHOW--></script>\n"
                     "<!--GF-DATA--></html>\n"));
        return r;
    }

    // The show's bytes a page carries: its data elements decoded and put together by number.
    static QByteArray dataOf(const QByteArray& page)
    {
        const QRegularExpression part(QStringLiteral(
            R"re(<script type="application/octet-stream" id="gf-data-(\d+)">([^<]*)</script>)re"));
        std::map<int, QByteArray> parts;
        for (auto it = part.globalMatch(QString::fromLatin1(page)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            parts[m.captured(1).toInt()] = QByteArray::fromBase64(m.captured(2).toLatin1());
        }
        QByteArray data;
        for (const auto& p : parts)
            data += p.second;
        return data;
    }

    // A show's bytes with the build's time stamp ([Identify] Id) taken out of its project copy,
    // and the copy's length then: two builds of one project differ only there.
    static QByteArray withoutTimeStamp(const QByteArray& show)
    {
        const qint32 iniSize = le32At(show, show.size() - 8);
        const qsizetype iniAt = show.size() - 8 - iniSize;
        QString ini = QString::fromUtf8(show.mid(iniAt, iniSize));
        const QRegularExpression stamp(QStringLiteral("\nId=[^\r\n]*"));
        EXPECT_TRUE(ini.contains(stamp)) << "the project copy carries its time stamp";
        ini.replace(stamp, QStringLiteral("\nId="));
        const QByteArray text = ini.toUtf8();
        return show.left(iniAt) + text + le32(qint32(text.size())) + show.right(4);
    }
};

TEST_F(WebPageTest, ThePageCarriesTheShowAsAScreenSaverDoesLastPartFirst)
{
    // A bitmap large enough for three parts.
    QImage large(800, 700, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x * 7 + y, y * 13 + x, x ^ y));
    const QString two = dirs.path(QStringLiteral("media/two.bmp"));
    ASSERT_TRUE(large.save(two));
    const QByteArray noise = readFile(two);
    ASSERT_GT(noise.size(), 2 * kWebPageChunkBytes);
    addScene(0, media(QStringLiteral("one.jpg"), "one"), QString(), 2);
    addScene(1, two, QString(), 2);
    IniStore store = project();
    store.writeString(QStringLiteral("CustomizeSettingDlg"), QStringLiteral("ScreensaverName"),
                      QStringLiteral("Tom & Jerry <3"));

    WebPageRequest r = pageRequest(dirs.path(QStringLiteral("out/show.scr")));
    QDir().mkpath(dirs.path(QStringLiteral("out")));
    const QString written = buildWebPage(r, progress);
    ASSERT_EQ(written, dirs.path(QStringLiteral("out/show.html")));
    const QByteArray page = readFile(written);
    EXPECT_TRUE(page.startsWith("<title>Tom &amp; Jerry &lt;3</title>")) << page.left(80).data();
    EXPECT_TRUE(page.endsWith("</html>\n"));
    EXPECT_EQ(progress.positions.back(), progress.maximum) << "both halves done";

    const QRegularExpression facts(
        QStringLiteral(R"(<script>\{"size":(\d+),"chunk":(\d+),"count":(\d+)\}</script>)"));
    const QRegularExpressionMatch f = facts.match(QString::fromLatin1(page));
    ASSERT_TRUE(f.hasMatch());
    const qint64 size = f.captured(1).toLongLong();
    const int count = f.captured(3).toInt();
    EXPECT_EQ(f.captured(2).toInt(), kWebPageChunkBytes);
    EXPECT_GE(count, 3);
    // The parts, in the file the last, the first, then the rest from the end, put together in
    // order.
    const QRegularExpression part(QStringLiteral(
        R"re(<script type="application/octet-stream" id="gf-data-(\d+)">([^<]*)</script>)re"));
    std::vector<int> order;
    QByteArray data;
    std::vector<QByteArray> parts(static_cast<std::size_t>(count));
    for (auto it = part.globalMatch(QString::fromLatin1(page)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        order.push_back(m.captured(1).toInt());
        parts[std::size_t(order.back())] = QByteArray::fromBase64(m.captured(2).toLatin1());
    }
    ASSERT_EQ(int(order.size()), count);
    std::vector<int> expectedOrder = {count - 1, 0};
    for (int k = count - 2; k >= 1; --k)
        expectedOrder.push_back(k);
    EXPECT_EQ(order, expectedOrder);
    for (const QByteArray& p : parts)
        data += p;
    ASSERT_EQ(data.size(), size);
    // The data is a screen saver's show without a program: the engine reads it as one.
    MemoryFile file(data.constData(), std::size_t(data.size()));
    ScreenSaverReader reader(file, "show.html");
    ASSERT_TRUE(reader.embedded());
    EXPECT_EQ(reader.settingsTexts().name, "Tom & Jerry <3");
    EXPECT_EQ(reader.bytes(PieceRole::ScenePicture, 1), noise.toStdString());
    EXPECT_EQ(reader.bytes(PieceRole::ScenePicture, 0), real("one").toStdString());
}

// The page's data is, byte for byte, what a screen saver of the same project carries after its
// program: every kind of piece, a picture converted for the players, the read-me text and the
// project copy with its length and trailer.
TEST_F(WebPageTest, ThePagesDataIsTheScreenSaversShow)
{
    QImage tiff(40, 30, QImage::Format_RGB32);
    tiff.fill(qRgb(200, 60, 20));
    const QString converted = dirs.path(QStringLiteral("media/photo.tif"));
    QDir().mkpath(dirs.path(QStringLiteral("media")));
    ASSERT_TRUE(tiff.save(converted));
    addScene(0, media(QStringLiteral("p0.jpg"), "<scene0>"));
    addScene(1, media(QStringLiteral("p1.bmp"), "<scene1>"),
             media(QStringLiteral("s1.wav"), "<sound1>"));
    addScene(2, converted);
    IniStore p = project();
    p.writeString(QStringLiteral("Splash"), QStringLiteral("SplashScreenImage"),
                  media(QStringLiteral("splash.gif"), "<splash>"));
    p.writeInteger(QStringLiteral("Background"), QStringLiteral("BackgroundMod"), 2);
    p.writeString(QStringLiteral("Background"), QStringLiteral("BackgroundImage"),
                  media(QStringLiteral("bg.bmp"), "<bg>"));
    p.writeInteger(QStringLiteral("Music"), QStringLiteral("MusicCount"), 2);
    p.writeString(QStringLiteral("Musics"), QStringLiteral("Music1"),
                  media(QStringLiteral("m1.mp3"), "<music1>"));
    p.writeString(QStringLiteral("Musics"), QStringLiteral("Music2"),
                  media(QStringLiteral("m2.wav"), "<music2>"));
    dirs.writeFile(QStringLiteral("program/1.txt"), "<readme>");
    p.writeString(QStringLiteral("CustomizeSettingDlg"), QStringLiteral("BannerFile"),
                  media(QStringLiteral("banner.jpg"), "<banner>"));

    QDir().mkpath(dirs.path(QStringLiteral("out")));
    const QByteArray scr = build(dirs.path(QStringLiteral("out/show.scr")));
    ASSERT_TRUE(scr.startsWith(playerImage));
    const QByteArray page =
        readFile(buildWebPage(pageRequest(dirs.path("out/show.html")), progress));
    const QByteArray data = dataOf(page);
    ASSERT_EQ(data.size(), scr.size() - playerImage.size());
    EXPECT_TRUE(withoutTimeStamp(data) == withoutTimeStamp(scr.mid(playerImage.size())));
    EXPECT_TRUE(data.contains(real("<music2>")) && data.contains("<readme>"));
}

// A show of many megabytes goes out in several writes, several parts at a time, on as many
// threads as there are cores: the parts still stand in the page's order, and each holds its
// own bytes.
TEST_F(WebPageTest, ALargeShowKeepsThePagesOrderAcrossWrites)
{
    QImage large(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            row[x] = qRgb(x * 7 + y, y * 13 + x, (x * y) >> 3);
    }
    const QString path = dirs.path(QStringLiteral("media/large.bmp"));
    QDir().mkpath(dirs.path(QStringLiteral("media")));
    ASSERT_TRUE(large.save(path));
    const QByteArray picture = readFile(path);
    ASSERT_GT(picture.size(), 12 * kWebPageChunkBytes);
    addScene(0, path, QString(), 1);
    QDir().mkpath(dirs.path(QStringLiteral("out")));
    const QByteArray page =
        readFile(buildWebPage(pageRequest(dirs.path(QStringLiteral("out/show.html"))), progress));

    const QRegularExpression id(QStringLiteral(R"re(id="gf-data-(\d+)")re"));
    std::vector<int> order;
    for (auto it = id.globalMatch(QString::fromLatin1(page)); it.hasNext();)
        order.push_back(it.next().captured(1).toInt());
    const int count = int(order.size());
    ASSERT_GE(count, 13);
    std::vector<int> expected{count - 1, 0};
    for (int k = count - 2; k >= 1; --k)
        expected.push_back(k);
    EXPECT_EQ(order, expected);
    const QByteArray data = dataOf(page);
    MemoryFile file(data.constData(), std::size_t(data.size()));
    ScreenSaverReader reader(file, "show.html");
    EXPECT_TRUE(reader.bytes(PieceRole::ScenePicture, 0) == picture.toStdString());
    EXPECT_EQ(progress.positions.back(), progress.maximum);

    // Stopped after its first writes, a second build leaves the page there as it was.
    WebPageRequest again = pageRequest(dirs.path(QStringLiteral("out/show.html")));
    int asked = 0;
    again.stop = [&asked] { return ++asked > 3; };
    EXPECT_EQ(buildWebPage(again, progress), QString());
    EXPECT_GT(asked, 3);
    EXPECT_EQ(QDir(dirs.path(QStringLiteral("out"))).entryList(QDir::Files),
              QStringList{QStringLiteral("show.html")});
    EXPECT_TRUE(readFile(dirs.path(QStringLiteral("out/show.html"))) == page);
}

// Browsers play no MIDI: a MIDI piece of music goes into the page rendered as Ogg.
TEST_F(WebPageTest, MidiMusicGoesIntoThePageAsOgg)
{
    if (QStandardPaths::findExecutable(QStringLiteral("fluidsynth")).isEmpty())
        GTEST_SKIP() << "fluidsynth is not installed (scripts/install-deps.sh installs it)";
    addScene(0, media(QStringLiteral("one.jpg"), "one"), QString(), 1);
    IniStore store = project();
    store.writeInteger(QStringLiteral("Music"), QStringLiteral("MusicCount"), 1);
    store.writeString(QStringLiteral("Musics"), QStringLiteral("Music1"),
                      media(QStringLiteral("tune.mid"), "tune"));
    WebPageRequest r = pageRequest(dirs.path(QStringLiteral("out/show.html")));
    QDir().mkpath(dirs.path(QStringLiteral("out")));
    const QByteArray page = readFile(buildWebPage(r, progress));
    QByteArray data;
    const QRegularExpression part(QStringLiteral(R"re(id="gf-data-0">([^<]*)</script>)re"));
    const QRegularExpressionMatch m = part.match(QString::fromLatin1(page));
    ASSERT_TRUE(m.hasMatch());
    data = QByteArray::fromBase64(m.captured(1).toLatin1());
    MemoryFile file(data.constData(), std::size_t(data.size()));
    ScreenSaverReader reader(file, "show.html");
    const std::string music = reader.bytes(PieceRole::Music, 1);
    EXPECT_EQ(music.substr(0, 4), "OggS");
    EXPECT_EQ(reader.pieceType(PieceRole::Music, 1), ".ogg");
}

// The page's data is read from the show's files as it is written: a file that changes length
// meanwhile stops the build with its name, and nothing is left.
TEST_F(WebPageTest, AFileThatChangesWhileThePageIsWrittenStopsIt)
{
    const QString one = media(QStringLiteral("one.bmp"), QByteArray(3000, 'x'));
    addScene(0, one, QString(), 1);
    WebPageRequest r = pageRequest(dirs.path(QStringLiteral("out/show.html")));
    QDir().mkpath(dirs.path(QStringLiteral("out")));
    // Asked before the page's first write, once the show is laid out.
    r.stop = [&, asked = false]() mutable {
        if (!asked)
            QFile::resize(one, 100);
        asked = true;
        return false;
    };
    try {
        buildWebPage(r, progress);
        FAIL() << "a page was built from a file that changed";
    } catch (const Error& e) {
        EXPECT_TRUE(
            e.text().startsWith(QStringLiteral("Cannot embed file %1: it changed from ").arg(one)))
            << e.text().toStdString();
    }
    EXPECT_TRUE(QDir(dirs.path(QStringLiteral("out"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(r.tempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(WebPageTest, AStoppedBuildLeavesNothing)
{
    addScene(0, media(QStringLiteral("one.jpg"), "one"), QString(), 1);
    WebPageRequest r = pageRequest(dirs.path(QStringLiteral("out/show.html")));
    QDir().mkpath(dirs.path(QStringLiteral("out")));
    r.stop = [] { return true; };
    EXPECT_EQ(buildWebPage(r, progress), QString());
    EXPECT_TRUE(QDir(dirs.path(QStringLiteral("out"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(r.tempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
} // namespace gf::test
