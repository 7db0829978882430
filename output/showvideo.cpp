#include "output/showvideo.h"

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

QString ffconcatLine(const QString& path)
{
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QStringLiteral("file '%1'\n").arg(quoted);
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

QStringList ffmpegArguments(QSize size, int fps, const QString& playlist, bool loop,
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
    if (!playlist.isEmpty()) {
        if (loop)
            a << QStringLiteral("-stream_loop") << QStringLiteral("-1");
        a << QStringLiteral("-f") << QStringLiteral("concat") << QStringLiteral("-safe")
          << QStringLiteral("0") << QStringLiteral("-i") << playlist;
    }
    a << QStringLiteral("-map") << QStringLiteral("0:v");
    if (!playlist.isEmpty())
        a << QStringLiteral("-map") << QStringLiteral("1:a") << QStringLiteral("-c:a")
          << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("160k");
    a << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
      << QStringLiteral("veryfast") << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
      << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    // The music ends with the pictures.
    if (!playlist.isEmpty())
        a << QStringLiteral("-shortest");
    a << QStringLiteral("-f") << QStringLiteral("mp4") << output;
    return a;
}

bool makeShowVideo(const VideoRequest& request, VideoProgress& progress)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        throw Error(ffmpegMissingText());
    const QSize size = request.size;
    const int fps = request.fps;
    if (size.width() < 16 || size.height() < 16 || size.width() % 2 || size.height() % 2 ||
        fps < 1 || fps > 120)
        throw Error(QStringLiteral("A video is made at an even size of at least 16 x 16 and 1 "
                                   "to 120 frames a second, not %1x%2 at %3.")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(fps));

    ShowFrames frames(request.workingProjectFile, size, fps, &progress);
    const int expected = frames.expectedFrames();
    progress.setMaximum(expected);

    // The background music in playing order.
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder: %1").arg(work.errorString()));
    const MusicList music = readMusicList(IniStore(request.workingProjectFile));
    QString playlist;
    QString lines = QStringLiteral("ffconcat version 1.0\n");
    int pieces = 0;
    for (const QString& entry : music.entries) {
        if (QFileInfo(entry).isFile()) {
            lines += ffconcatLine(QFileInfo(entry).absoluteFilePath());
            ++pieces;
        } else if (!entry.isEmpty()) {
            progress.note(QStringLiteral("Music left out, no such file: %1").arg(entry));
        }
    }
    if (pieces > 0) {
        playlist = work.path() + QStringLiteral("/music.ffconcat");
        QFile list(playlist);
        if (!list.open(QIODevice::WriteOnly) || list.write(lines.toUtf8()) < 0)
            throw Error(QStringLiteral("Cannot create file %1").arg(playlist));
    }

    // Made beside the target under another name, and renamed only when complete.
    const QString part = request.outputPath + QStringLiteral(".part");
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
    encoder.start(ffmpeg, ffmpegArguments(size, fps, playlist, music.loop, part));
    if (!encoder.waitForStarted(10000)) {
        abandon();
        throw Error(ffmpegMissingText());
    }
    // The show plays until a scene comes round again (or something is wrong: four times as long
    // as expected).
    const int limit = expected * 4 + fps * 60;
    for (int n = 0; n < limit && frames.next(); ++n) {
        const Picture& frame = frames.frame();
        for (int y = 0; y < frame.height(); ++y)
            encoder.write(reinterpret_cast<const char*>(frame.row(y)), frame.width() * 4);
        while (encoder.bytesToWrite() > 4 * frameBytes) {
            if (!encoder.waitForBytesWritten(30000) || encoder.state() == QProcess::NotRunning)
                break;
        }
        if (encoder.state() == QProcess::NotRunning) {
            const QString why = QString::fromLocal8Bit(encoder.readAllStandardError()).trimmed();
            abandon();
            throw Error(QStringLiteral("ffmpeg stopped: %1").arg(why));
        }
        progress.setPosition(std::min(n + 1, expected));
        if (progress.cancelled()) {
            abandon();
            return false;
        }
    }
    progress.setPosition(expected);
    encoder.closeWriteChannel();
    if (!encoder.waitForFinished(-1) || encoder.exitStatus() != QProcess::NormalExit ||
        encoder.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(encoder.readAllStandardError()).trimmed();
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
