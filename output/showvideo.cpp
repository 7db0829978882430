#include "output/showvideo.h"

#include "output/showframes.h"

#include "engine/error.h"
#include "platform/error.h"
#include "project/inistore.h"
#include "project/musiclist.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace gf
{

namespace
{

QString ffconcatLine(const QString& path)
{
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QStringLiteral("file '%1'\n").arg(quoted);
}

} // namespace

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
