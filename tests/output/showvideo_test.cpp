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

#include <cmath>
#include <cstdlib>
#include <vector>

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
        return project({tone}, true);
    }

    // The same show with `music` played in order, looped or not.
    QString project(const QStringList& music, bool loop)
    {
        QByteArray ini = "[Picture]\nImageCount=2\nShowImageRandomly=0\n[Pictures]\nFile0=" +
                         ramp("a.bmp", 0).toUtf8() +
                         "\nFile0SceneDuration=1\nFile0TransitionMode=-2\nFile0ShowCaption=0\n"
                         "File1=" +
                         ramp("b.bmp", 240).toUtf8() +
                         "\nFile1SceneDuration=2\nFile1TransitionMode=-2\nFile1ShowCaption=0\n"
                         "[Musics]\n";
        for (int n = 0; n < music.size(); ++n)
            ini += "Music" + QByteArray::number(n + 1) + "=" + music[n].toUtf8() + "\n";
        ini += "[Music]\nMusicCount=" + QByteArray::number(music.size()) +
               "\nPlayMusicLoop=" + QByteArray(loop ? "1" : "0") + "\n";
        working = dirs.writeFile("proj/p.ini", ini);
        const QString sca = dirs.path("proj/p.sca");
        encipherFile(working, sca);
        return sca;
    }

    // A short sound made by ffmpeg: `seconds` of a tone in the given file (its format from the
    // extension) at `rate` and `channels`.
    QString sound(const QString& name, double seconds, int rate, int channels)
    {
        const QString path = dirs.path("media/" + name);
        output(
            "ffmpeg",
            {"-v", "error", "-y", "-f", "lavfi", "-i",
             QStringLiteral("sine=frequency=523:sample_rate=%1:duration=%2").arg(rate).arg(seconds),
             "-ac", QString::number(channels), path});
        EXPECT_TRUE(QFileInfo(path).size() > 0) << path.toStdString();
        return path;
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

// The loudness of a video's sound in tenths of a second (mono, 8000 samples a second).
std::vector<double> loudnessByTenths(const QString& video)
{
    const QByteArray pcm = output("ffmpeg", {"-v", "error", "-i", video, "-vn", "-ac", "1", "-ar",
                                             "8000", "-f", "s16le", "-"});
    std::vector<double> tenths;
    const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
    const int count = int(pcm.size() / 2);
    for (int start = 0; start + 800 <= count; start += 800) {
        double sum = 0;
        for (int i = start; i < start + 800; ++i)
            sum += double(samples[i]) * samples[i];
        tenths.push_back(std::sqrt(sum / 800));
    }
    return tenths;
}

// Music shorter than the show, in two formats at two rates: looped, it plays throughout; not
// looped, it plays once and the rest of the video is silent. Either way the video has the whole
// show.
TEST_F(ShowVideoTest, MusicShorterThanTheShowLoopsOrEndsInSilence)
{
    const QString mp3 = sound("short.mp3", 0.6, 44100, 2);
    const QString wav = sound("short.wav", 0.4, 22050, 1);
    // Between them, a file that is no sound: left out, and said.
    const QString notes = dirs.writeFile("media/notes.mp3", "shopping list\n");
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looped" : "played once");
        const QString sca = project({mp3, notes, wav}, loop);
        const QString mp4 = dirs.path(loop ? "out/looped.mp4" : "out/once.mp4");
        ASSERT_EQ(build({sca, "--output", mp4, "--size", "160x120", "--fps", "10"}), CliOk)
            << log.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mp4 + ".part"));
        EXPECT_TRUE(log.contains("Music left out, not a sound the screen saver can play: " + notes))
            << log.toStdString();
        const double duration = output("ffprobe", {"-v", "error", "-show_entries",
                                                   "format=duration", "-of", "csv=p=0", mp4})
                                    .trimmed()
                                    .toDouble();
        EXPECT_NEAR(duration, 3.0, 0.1);
        const std::vector<double> tenths = loudnessByTenths(mp4);
        ASSERT_GE(tenths.size(), 29u);
        // Both pieces are heard the first time through (0.0-0.6 s and 0.6-1.0 s).
        EXPECT_GT(tenths[3], 1000.0);
        EXPECT_GT(tenths[8], 1000.0);
        // Later: the music again, or silence.
        for (const int t : {13, 18, 23, 28}) {
            if (loop)
                EXPECT_GT(tenths[std::size_t(t)], 1000.0) << t;
            else
                EXPECT_LT(tenths[std::size_t(t)], 10.0) << t;
        }
    }
}

// A size H.264 cannot take, or an output folder that cannot hold the video, is refused before
// a frame is drawn, and nothing is left behind.
TEST_F(ShowVideoTest, ASizeBeyondH264OrAnOutputFolderThatCannotHoldItIsRefusedFirst)
{
    const QString sca = project();
    QDir().mkpath(dirs.path("locked"));
    QFile::setPermissions(dirs.path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool asRoot = QFileInfo(dirs.path("locked")).isWritable();
    struct Case {
        QString output;
        QString size;
        QString error;
    };
    const Case cases[] = {
        {dirs.path("out/big.mp4"), "20000x20000", "H.264 takes a frame of at most 139264 blocks"},
        {dirs.path("out/wide.mp4"), "16386x16", "at most 16384 pixels a side"},
        {dirs.path("out/large.mp4"), "8192x4368", "at most 139264 blocks"},
        {dirs.path("nothing-here") + "/show.mp4", "160x120",
         "Cannot create file " + dirs.path("nothing-here") + "/show.mp4: "},
        {dirs.path("locked") + "/show.mp4", "160x120",
         "Cannot create file " + dirs.path("locked") + "/show.mp4: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString() + " " + c.size.toStdString());
        if (asRoot && c.output.contains("locked"))
            continue; // root writes into any folder
        EXPECT_EQ(build({sca, "--output", c.output, "--size", c.size, "--fps", "10"}), CliFailed);
        EXPECT_TRUE(log.contains(c.error)) << log.toStdString();
        EXPECT_FALSE(log.contains("] frame ")) << log.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.output + ".part"));
        EXPECT_FALSE(QFileInfo::exists(c.output));
    }
    // The largest frames H.264 takes pass.
    EXPECT_TRUE(videoSizeProblem(QSize(8192, 4352), 30).isEmpty());
    EXPECT_TRUE(videoSizeProblem(QSize(16384, 16), 30).isEmpty());
    QFile::setPermissions(dirs.path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
