#include "output/showvideo.h"

#include "output/stopsignals.h"

#include "codecs/pictureloader.h"
#include "engine/error.h"
#include "engine/profileini.h"
#include "engine/randomsource.h"
#include "engine/schedule.h"
#include "engine/show.h"
#include "engine/showsystem.h"
#include "platform/error.h"
#include "platform/pictureadapter.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/musiclist.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <set>

namespace gf
{

namespace
{

// The project's pictures decoded with the tool's decoders.
class ProjectPictures : public ShowPictures
{
public:
    explicit ProjectPictures(ShowSetup setup) : m_setup(std::move(setup)) {}

    Picture scenePicture(int scene, Size) override
    {
        const QString path = QString::fromStdString(m_setup.scenes[std::size_t(scene)].path);
        return load(
            path, QStringLiteral("Scene %1 (%2): ").arg(scene + 1).arg(QFileInfo(path).fileName()));
    }
    Picture splashPicture(Size) override
    {
        return load(QString::fromStdString(m_setup.options.splashImage),
                    QStringLiteral("The splash picture: "));
    }
    Picture backgroundPicture(Size) override
    {
        return load(QString::fromStdString(m_setup.options.backgroundImage),
                    QStringLiteral("The background picture: "));
    }

private:
    static Picture load(const QString& path, const QString& what)
    {
        if (path.isEmpty())
            return Picture();
        try {
            return toPicture(loadShowablePicture(path));
        } catch (const Error& e) {
            throw EngineError((what + e.text()).toStdString());
        }
    }
    const ShowSetup m_setup;
};

// Caption text drawn with Qt's fonts, at the resolution of the frames.
class FrameGlyphs : public GlyphSource
{
public:
    TextExtent measure(const std::string& text, const CaptionFont& font) override
    {
        const QFontMetrics metrics(qtFont(font), &m_device);
        return TextExtent{metrics.horizontalAdvance(QString::fromStdString(text)),
                          metrics.ascent()};
    }
    void draw(Picture& target, Point origin, const std::string& text, const CaptionFont& font,
              Pixel colour) override
    {
        QImage image = imageView(target);
        if (image.isNull())
            return;
        QPainter painter(&image);
        painter.setFont(qtFont(font));
        painter.setPen(QColor(redOf(colour), greenOf(colour), blueOf(colour)));
        painter.drawText(QPoint(origin.x, origin.y + painter.fontMetrics().ascent()),
                         QString::fromStdString(text));
    }

private:
    static QFont qtFont(const CaptionFont& font)
    {
        QFont f(QString::fromStdString(font.family));
        f.setPointSize(font.pointSize > 0 ? font.pointSize : 1);
        f.setBold(font.bold);
        f.setItalic(font.italic);
        f.setUnderline(font.underline);
        f.setStrikeOut(font.strikeOut);
        return f;
    }
    QImage m_device{1, 1, QImage::Format_RGB32};
};

// Counts the scenes as they come in, and passes the show's notes on.
class Appearances : public ShowEvents
{
public:
    explicit Appearances(VideoProgress* progress) : m_progress(progress) {}
    void sceneAppears(int scene) override
    {
        ++count;
        repeated = repeated || !seen.insert(scene).second;
    }
    void report(const std::string& line) override
    {
        if (m_progress)
            m_progress->note(QString::fromStdString(line));
    }
    int count = 0;
    bool repeated = false; // a scene came a second time: a new round began
    std::set<int> seen;

private:
    VideoProgress* m_progress;
};

bool fileExists(const std::string& path)
{
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

// How long one round of the show lasts, for the progress: the splash, then each scene's
// transition and time on screen.
double roundMs(const ShowSetup& setup)
{
    double ms = setup.hasSplash ? setup.options.splashSeconds * 1000.0 : 0.0;
    for (const EngineScene& s : setup.scenes) {
        const bool cut = s.transitionMode == -2 || s.transitionMode == 0;
        ms += (cut ? 0.0 : double(transitionLengthMs(setup.options.speed))) +
              sceneSeconds(s.duration) * 1000.0;
    }
    return ms;
}

} // namespace

struct ShowFrames::Parts {
    Parts(ShowSetup setup, QSize size, VideoProgress* notes)
        : pictures(setup), events(notes),
          show(std::move(setup), Picture(size.width(), size.height()), pictures, glyphs, random,
               &events)
    {
    }
    ProjectPictures pictures;
    FrameGlyphs glyphs;
    RandomSource random{1};
    Appearances events;
    Show show;
};

ShowFrames::ShowFrames(const QString& workingProjectFile, QSize size, int fps, VideoProgress* notes)
    : m_fps(fps)
{
    ShowSetup setup = readShowSetup(ProfileIni(readWholeFile(workingProjectFile).toStdString()));
    setup.hasSplash = fileExists(setup.options.splashImage);
    setup.hasBackground =
        setup.options.backgroundMode == 2 && fileExists(setup.options.backgroundImage);
    // Every frame at its own moment, the same on every run.
    setup.decodeOnWorker = false;
    if (setup.scenes.empty())
        throw Error(QStringLiteral("The project has no scenes to make a video of."));
    m_expected = int(std::ceil(roundMs(setup) * fps / 1000.0));
    m_parts = std::make_unique<Parts>(std::move(setup), size, notes);
    m_parts->show.start(0);
}

ShowFrames::~ShowFrames() = default;

bool ShowFrames::next()
{
    m_parts->show.advance(m_count * 1000.0 / m_fps);
    if (m_parts->show.over() && m_parts->events.count == 0)
        throw Error(QString::fromUtf8(kNoPictureCanBeShown));
    if (m_parts->events.repeated || m_parts->show.over())
        return false;
    ++m_count;
    return true;
}

const Picture& ShowFrames::frame() const
{
    return m_parts->show.frame();
}

QString ffmpegMissingText()
{
    return QStringLiteral(
        "Making a video needs the ffmpeg program, which was not found. "
        "Install it (on Debian or Ubuntu: sudo apt install ffmpeg) and try again.");
}

QString videoSizeProblem(QSize size, int fps)
{
    const qint64 blocks = qint64((size.width() + 15) / 16) * ((size.height() + 15) / 16);
    if (size.width() >= 16 && size.height() >= 16 && size.width() % 2 == 0 &&
        size.height() % 2 == 0 && size.width() <= kVideoMaxSide && size.height() <= kVideoMaxSide &&
        blocks <= kVideoMaxBlocks && fps >= 1 && fps <= 120)
        return QString();
    return QStringLiteral("A video is made at an even size of at least 16 x 16 and 1 to 120 frames "
                          "a second, not %1x%2 at %3. H.264 takes a frame of at most %4 blocks of "
                          "16 x 16 pixels (such as 8192x4352) and at most %5 pixels a side.")
        .arg(size.width())
        .arg(size.height())
        .arg(fps)
        .arg(kVideoMaxBlocks)
        .arg(kVideoMaxSide);
}

QStringList musicJoinArguments(const QStringList& files, double seconds, const QString& joined)
{
    QStringList a = {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")};
    QString graph;
    for (int n = 0; n < files.size(); ++n) {
        a << QStringLiteral("-i") << files[n];
        // Pieces of different rates and channels join at one.
        graph += QStringLiteral("[%1:a]aresample=48000,aformat=sample_fmts=s16:channel_layouts="
                                "stereo[a%1];")
                     .arg(n);
    }
    for (int n = 0; n < files.size(); ++n)
        graph += QStringLiteral("[a%1]").arg(n);
    graph += QStringLiteral("concat=n=%1:v=0:a=1[music]").arg(files.size());
    a << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map")
      << QStringLiteral("[music]") << QStringLiteral("-t") << QString::number(seconds, 'f', 3)
      << QStringLiteral("-c:a") << QStringLiteral("flac") << QStringLiteral("-f")
      << QStringLiteral("flac") << joined;
    return a;
}

QStringList ffmpegArguments(QSize size, int fps, const QString& music, bool loop,
                            const QString& output)
{
    QStringList a = {QStringLiteral("-hide_banner"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("rawvideo"),
                     QStringLiteral("-pix_fmt"),
                     QStringLiteral("bgra"),
                     QStringLiteral("-s"),
                     QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                     QStringLiteral("-r"),
                     QString::number(fps),
                     QStringLiteral("-i"),
                     QStringLiteral("-")};
    if (!music.isEmpty()) {
        if (loop)
            a << QStringLiteral("-stream_loop") << QStringLiteral("-1");
        a << QStringLiteral("-i") << music;
    }
    a << QStringLiteral("-map") << QStringLiteral("0:v");
    if (!music.isEmpty()) {
        a << QStringLiteral("-map") << QStringLiteral("1:a") << QStringLiteral("-c:a")
          << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("160k");
        // Music that ends before the pictures is followed by silence: the sound never runs out
        // first, and the video ends with the pictures.
        if (!loop)
            a << QStringLiteral("-af") << QStringLiteral("apad");
        a << QStringLiteral("-shortest");
    }
    a << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
      << QStringLiteral("veryfast") << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
      << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    a << QStringLiteral("-f") << QStringLiteral("mp4") << output;
    return a;
}

namespace
{

// Waits for a program to end, giving up when the user or a signal stops the video.
bool waitUnlessStopped(QProcess& process, VideoProgress& progress, const StopSignals& stop)
{
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            return true;
        if (stop.caught() || progress.cancelled())
            return false;
    }
    return true;
}

QString standardError(QProcess& process)
{
    return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
}

// The background music joined into one file of at most `seconds`, or an empty text when the
// show has none. Notes each entry left out.
QString joinedMusic(const QString& ffmpeg, const MusicList& music, double seconds,
                    const QString& folder, VideoProgress& progress, const StopSignals& stop)
{
    QStringList files;
    for (const QString& entry : music.entries) {
        if (QFileInfo(entry).isFile())
            files << QFileInfo(entry).absoluteFilePath();
        else if (!entry.isEmpty())
            progress.note(QStringLiteral("Music left out, no such file: %1").arg(entry));
    }
    if (files.isEmpty())
        return QString();
    const QString joined = folder + QStringLiteral("/music.flac");
    QProcess join;
    join.setProcessChannelMode(QProcess::SeparateChannels);
    join.setStandardInputFile(QProcess::nullDevice());
    join.start(ffmpeg, musicJoinArguments(files, seconds, joined));
    if (!join.waitForStarted(10000))
        throw Error(ffmpegMissingText());
    if (!waitUnlessStopped(join, progress, stop)) {
        join.kill();
        join.waitForFinished(5000);
        return QString();
    }
    if (join.exitStatus() != QProcess::NormalExit || join.exitCode() != 0)
        throw Error(QStringLiteral("ffmpeg could not read the music (%1): %2")
                        .arg(files.join(QStringLiteral(", ")), standardError(join)));
    return joined;
}

// Can a file be made at `path`? Throws "Cannot create file" naming `shown` with the cause when
// not, before anything is rendered.
void checkCanCreate(const QString& path, const QString& shown)
{
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(shown, probe.errorString()));
    probe.close();
    probe.remove();
}

} // namespace

bool makeShowVideo(const VideoRequest& request, VideoProgress& progress)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        throw Error(ffmpegMissingText());
    const QSize size = request.size;
    const int fps = request.fps;
    const QString sizeProblem = videoSizeProblem(size, fps);
    if (!sizeProblem.isEmpty())
        throw Error(sizeProblem);

    // Made beside the target under another name, and renamed only when complete.
    const QString part = request.outputPath + QStringLiteral(".part");
    QFile::remove(part);
    checkCanCreate(part, request.outputPath);

    // Stopped by the user or a signal: the video is not made and no part of it is left.
    StopSignals stop;
    ShowFrames frames(request.workingProjectFile, size, fps, &progress);
    const int expected = frames.expectedFrames();
    progress.setMaximum(expected);
    // The show plays until a scene comes round again (or something is wrong: four times as long
    // as expected).
    const int limit = expected * 4 + fps * 60;

    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder: %1").arg(work.errorString()));
    const MusicList music = readMusicList(IniStore(request.workingProjectFile));
    const QString joined =
        joinedMusic(ffmpeg, music, double(limit) / fps, work.path(), progress, stop);
    auto stopped = [&] {
        QFile::remove(part);
        stop.passOn();
        return false;
    };
    if (stop.caught() || progress.cancelled())
        return stopped();

    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::SeparateChannels);
    auto abandon = [&] {
        if (encoder.state() != QProcess::NotRunning) {
            encoder.kill();
            encoder.waitForFinished(5000);
        }
        QFile::remove(part);
    };

    const qint64 frameBytes = qint64(size.width()) * size.height() * 4;
    encoder.start(ffmpeg, ffmpegArguments(size, fps, joined, music.loop, part));
    if (!encoder.waitForStarted(10000)) {
        abandon();
        throw Error(ffmpegMissingText());
    }
    for (int n = 0; n < limit && frames.next(); ++n) {
        const Picture& frame = frames.frame();
        for (int y = 0; y < frame.height(); ++y)
            encoder.write(reinterpret_cast<const char*>(frame.row(y)), frame.width() * 4);
        while (encoder.bytesToWrite() > 4 * frameBytes && !stop.caught() && !progress.cancelled()) {
            if (!encoder.waitForBytesWritten(1000) && encoder.state() == QProcess::NotRunning)
                break;
        }
        // A signal to the whole process group stops ffmpeg too: that is a stop, not a failure.
        if (stop.caught() || progress.cancelled()) {
            abandon();
            return stopped();
        }
        if (encoder.state() == QProcess::NotRunning) {
            const QString why = standardError(encoder);
            abandon();
            throw Error(QStringLiteral("ffmpeg stopped: %1").arg(why));
        }
        progress.setPosition(std::min(n + 1, expected));
    }
    progress.setPosition(expected);
    encoder.closeWriteChannel();
    if (!waitUnlessStopped(encoder, progress, stop)) {
        abandon();
        return stopped();
    }
    if (encoder.exitStatus() != QProcess::NormalExit || encoder.exitCode() != 0) {
        const QString why = standardError(encoder);
        abandon();
        throw Error(QStringLiteral("ffmpeg could not make the video: %1").arg(why));
    }
    QFile::remove(request.outputPath);
    if (!QFile::rename(part, request.outputPath)) {
        QFile::remove(part);
        throw Error(QStringLiteral("Cannot create file %1").arg(request.outputPath));
    }
    return true;
}

} // namespace gf
