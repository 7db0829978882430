// glimmerfold --build PROJECT.sca --output show.mp4: the show as a video, decoded back with
// ffprobe and ffmpeg.
#include "output/buildcli.h"
#include "output/showframes.h"
#include "output/showvideo.h"
#include "platform/error.h"
#include "project/projectcipher.h"
#include "tests/support/testfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>

namespace gf::test
{
namespace
{

// Runs a program and gives its standard output; empty when it fails.
QByteArray output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

class ShowVideoTest : public FoldersTest
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty() ||
            QStandardPaths::findExecutable("ffprobe").isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed (scripts/install-deps.sh installs it)";
    }

    // A picture with a diagonal ramp, so a frame from another moment or place shows.
    QString ramp(const QString& name, int hue)
    {
        QImage img(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                img.setPixelColor(x, y, QColor::fromHsv(hue, 200, 80 + (x + y) * 150 / 560));
        const QString p = dirs.path("media/" + name);
        img.save(p, "BMP");
        return p;
    }

    // Two scenes cut to, one second and two seconds long, with a second of music looped.
    QString project()
    {
        const QString tone = dirs.path("media/tone.wav");
        output("ffmpeg",
               {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", tone});
        const QByteArray ini =
            "[Picture]\nImageCount=2\nShowImageRandomly=0\n[Pictures]\nFile0=" +
            ramp("a.bmp", 0).toUtf8() +
            "\nFile0SceneDuration=1\nFile0TransitionMode=-2\nFile0ShowCaption=0\nFile1=" +
            ramp("b.bmp", 240).toUtf8() +
            "\nFile1SceneDuration=2\nFile1TransitionMode=-2\nFile1ShowCaption=0\n"
            "[Musics]\nMusic1=" +
            tone.toUtf8() + "\n[Music]\nMusicCount=1\nPlayMusicLoop=1\n";
        working = dirs.writeFile("proj/p.ini", ini);
        const QString sca = dirs.path("proj/p.sca");
        encipherFile(working, sca);
        return sca;
    }

    int build(const QStringList& args)
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        CliContext cli{args, o, e};
        const int code = runBuild(cli);
        o.flush();
        e.flush();
        log = out + err;
        return code;
    }

    QString working;
    QString log;
};

TEST_F(ShowVideoTest, AThreeSecondShowDecodesBackWithItsSizeFramesMusicAndPictures)
{
    const QString sca = project();
    const QString mp4 = dirs.path("out/show.mp4");
    ASSERT_EQ(build({sca, "--output", mp4, "--size", "320x240", "--fps", "10"}), CliOk)
        << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mp4 + ".part"));

    const QString video =
        output("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v", "-show_entries",
                           "stream=width,height,nb_read_frames,pix_fmt,codec_name", "-of",
                           "default=noprint_wrappers=1", mp4});
    EXPECT_TRUE(video.contains("codec_name=h264")) << video.toStdString();
    EXPECT_TRUE(video.contains("width=320"));
    EXPECT_TRUE(video.contains("height=240"));
    EXPECT_TRUE(video.contains("pix_fmt=yuv420p"));
    EXPECT_TRUE(video.contains("nb_read_frames=30"));
    const double duration = output("ffprobe", {"-v", "error", "-show_entries", "format=duration",
                                               "-of", "csv=p=0", mp4})
                                .trimmed()
                                .toDouble();
    EXPECT_NEAR(duration, 3.0, 0.1);
    // The music plays throughout, looped, and stops with the pictures.
    const double audio = output("ffprobe", {"-v", "error", "-select_streams", "a", "-show_entries",
                                            "stream=duration", "-of", "csv=p=0", mp4})
                             .trimmed()
                             .toDouble();
    EXPECT_NEAR(audio, 3.0, 0.1);

    // Frame 20, half way through the second scene, is the engine's frame for that moment.
    ShowFrames frames(working, QSize(320, 240), 10, nullptr);
    for (int n = 0; n <= 20; ++n)
        ASSERT_TRUE(frames.next()) << n;
    const QByteArray decoded =
        output("ffmpeg", {"-v", "error", "-i", mp4, "-vf", "select=eq(n\\,20)", "-frames:v", "1",
                          "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
    ASSERT_EQ(decoded.size(), 320 * 240 * 4);
    long long difference = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(decoded.constData());
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const Pixel p = frames.frame().pixel(x, y);
            const unsigned char* d = bytes + (y * 320 + x) * 4;
            difference += std::abs(d[0] - blueOf(p)) + std::abs(d[1] - greenOf(p)) +
                          std::abs(d[2] - redOf(p));
        }
    }
    // H.264 and 4:2:0 colour lose a little; another scene or moment would differ by far more.
    EXPECT_LT(double(difference) / (320 * 240 * 3), 4.0);
    // Then the rest of the second scene, and the round is over.
    int more = 0;
    while (frames.next())
        ++more;
    EXPECT_EQ(more, 9);
}

class CancelAfter : public VideoProgress
{
public:
    void setMaximum(int) override {}
    void setPosition(int frame) override { m_frame = frame; }
    bool cancelled() override { return m_frame >= 5; }

private:
    int m_frame = 0;
};

TEST_F(ShowVideoTest, CancellingOrAMissingFfmpegLeavesNoFile)
{
    project();
    VideoRequest r;
    r.workingProjectFile = working;
    r.outputPath = dirs.path("out/cancelled.mp4");
    r.size = QSize(320, 240);
    r.fps = 10;
    CancelAfter cancel;
    EXPECT_FALSE(makeShowVideo(r, cancel));
    EXPECT_TRUE(QDir(dirs.path("out")).entryList(QDir::Files).isEmpty());

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dirs.path("nothing-here").toUtf8());
    CancelAfter never;
    try {
        makeShowVideo(r, never);
        ADD_FAILURE() << "no error without ffmpeg";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), ffmpegMissingText());
        EXPECT_TRUE(e.text().contains("apt install ffmpeg"));
    }
    qputenv("PATH", path);
    EXPECT_TRUE(QDir(dirs.path("out")).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace gf::test
