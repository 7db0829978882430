/*
 * Makes an MP4 of a show by piping rendered frames into an ffmpeg process. makeShowVideo checks
 * the size and the output path, and runs ffmpeg once to join the playable music entries into one
 * FLAC file in a temporary folder. A second ffmpeg then reads raw BGRA frames from its standard
 * input and writes the video to a ".part" file beside the target. Between steps a StopSignals
 * guard and the progress object's cancel are polled. On a stop or a failure the part file is
 * removed; only after ffmpeg ends with code 0 is the part renamed to the target.
 */
#include "output/showvideo.h"

#include "output/showframes.h"
#include "output/stopsignals.h"

#include "engine/error.h"
#include "platform/error.h"
#include "platform/soundcheck.h"
#include "project/inistore.h"
#include "project/musiclist.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace gf
{

QString ffmpegMissingText()
{
    return QStringLiteral(
        "Making a video needs the ffmpeg program, which was not found. "
        "Install it (on Debian or Ubuntu: sudo apt install ffmpeg) and try again.");
}

QString videoSizeProblem(QSize size, int fps)
{
    // Partial blocks count as whole ones, and the product is taken in 64 bits. Example: 1920x1080
    // gives (1935/16)=120 by (1095/16)=68, so 8160 blocks.
    const qint64 blocks = qint64((size.width() + 15) / 16) * ((size.height() + 15) / 16);
    // Even sides are required because the yuv420p output halves the colour resolution in both
    // directions. 8192x4352 is 512 x 272 = 139264 blocks, exactly the limit, so it passes.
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
    // -nostdin keeps ffmpeg off the terminal, and -y overwrites the joined file.
    QStringList a = {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")};
    QString graph;
    // Input n gets a chain labelled a<n>. With two files the graph becomes
    // "[0:a]…[a0];[1:a]…[a1];[a0][a1]concat=n=2:v=0:a=1[music]".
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
    // -t cuts the joined sound to `seconds` at millisecond precision; for example, 180 is written
    // as "180.000".
    a << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map")
      << QStringLiteral("[music]") << QStringLiteral("-t") << QString::number(seconds, 'f', 3)
      << QStringLiteral("-c:a") << QStringLiteral("flac") << QStringLiteral("-f")
      << QStringLiteral("flac") << joined;
    return a;
}

QStringList ffmpegArguments(QSize size, int fps, const QString& music, bool loop,
                            const QString& output)
{
    // Input 0 is standard input ("-"), read as headerless BGRA frames. Its size and rate must
    // match the width*height*4 bytes per frame that makeShowVideo writes.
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
        // -stream_loop must come before the -i it applies to; -1 repeats the music without end.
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
        // With the sound either looped or padded, -shortest always ends the video at the last
        // picture.
        a << QStringLiteral("-shortest");
    }
    // +faststart moves the MP4 index to the front of the file once encoding is done.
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
    // Waiting in 100 ms steps lets a stop or cancel be seen within a tenth of a second. On false,
    // the program is still running and the caller must kill it.
    while (!process.waitForFinished(100)) {
        // waitForFinished also returns false when the program had already ended before the call;
        // the state tells the two cases apart.
        if (process.state() == QProcess::NotRunning)
            return true;
        if (stop.caught() || progress.cancelled())
            return false;
    }
    return true;
}

// What a program that ended wrote to its error output, or how it ended when it wrote nothing.
QString standardError(QProcess& process)
{
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // While the program still runs, or when it wrote something, the text is returned as it is,
    // even if empty.
    if (!said.isEmpty() || process.state() != QProcess::NotRunning)
        return said;
    return process.exitStatus() == QProcess::CrashExit
               ? QStringLiteral("it was ended by a signal, without a word")
               : QStringLiteral("it ended with code %1, without a word").arg(process.exitCode());
}

// The background music joined into one file of at most `seconds`, or an empty text when the
// show has none. Notes each entry left out.
QString joinedMusic(const QString& ffmpeg, const MusicList& music, double seconds,
                    const QString& folder, VideoProgress& progress, const StopSignals& stop)
{
    QStringList files;
    // Empty entries are dropped without a note. Missing files and sounds the player cannot play
    // are noted and left out.
    for (const QString& entry : music.entries) {
        if (!QFileInfo(entry).isFile()) {
            if (!entry.isEmpty())
                progress.note(QStringLiteral("Music left out, no such file: %1").arg(entry));
        } else if (!isPlayableSound(entry)) {
            progress.note(QStringLiteral("Music left out, not a sound the screen saver can play: "
                                         "%1")
                              .arg(entry));
        } else {
            files << QFileInfo(entry).absoluteFilePath();
        }
    }
    if (files.isEmpty())
        return QString();
    const QString joined = folder + QStringLiteral("/music.flac");
    QProcess join;
    join.setProcessChannelMode(QProcess::SeparateChannels);
    // The joining run gets an empty standard input, so it cannot wait on the terminal.
    join.setStandardInputFile(QProcess::nullDevice());
    join.start(ffmpeg, musicJoinArguments(files, seconds, joined));
    // A program that has not started within ten seconds is reported as a missing ffmpeg.
    if (!join.waitForStarted(10000))
        throw Error(ffmpegMissingText());
    // A stop returns an empty text, the same as when there is no music. The caller therefore
    // checks for a stop again right after this call.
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
    // NewOnly fails when the file exists, which is why the caller removes any old part first. The
    // probe is removed again, so nothing is left before rendering begins.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(shown, probe.errorString()));
    probe.close();
    probe.remove();
}

} // namespace

bool makeShowVideo(const VideoRequest& request, VideoProgress& progress)
{
    // ffmpeg is looked up on PATH once; both runs use the same path.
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
    // Removes a part left by an earlier run, so the NewOnly probe can succeed.
    QFile::remove(part);
    checkCanCreate(part, request.outputPath);

    // Stopped by the user or a signal: the video is not made and no part of it is left.
    StopSignals stop;
    // The frames are produced from the same project file that the music list is read from.
    ShowFrames frames(request.workingProjectFile, size, fps, &progress);
    const int expected = frames.expectedFrames();
    progress.setMaximum(expected);
    // The show plays until a scene comes round again (or something is wrong: four times as long
    // as expected).
    const int limit = expected * 4 + fps * 60;

    // The music is cut at the frame limit in seconds. Example: 900 expected frames at 30 fps give
    // a limit of 900*4+30*60 = 5400 frames, so 180 seconds of sound.
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder: %1").arg(work.errorString()));
    const MusicList music = readMusicList(IniStore(request.workingProjectFile));
    const QString joined =
        joinedMusic(ffmpeg, music, double(limit) / fps, work.path(), progress, stop);
    // When the progress object cancelled and no signal arrived, passOn does nothing and false is
    // returned.
    auto stopped = [&] {
        QFile::remove(part);
        stop.passOn();
        return false;
    };
    if (stop.caught() || progress.cancelled())
        return stopped();

    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::SeparateChannels);
    // Kills ffmpeg and waits for it before removing the part, so no running encoder is still
    // writing the file.
    auto abandon = [&] {
        if (encoder.state() != QProcess::NotRunning) {
            encoder.kill();
            encoder.waitForFinished(5000);
        }
        QFile::remove(part);
    };

    // At 1920x1080 one frame is 8,294,400 bytes.
    const qint64 frameBytes = qint64(size.width()) * size.height() * 4;
    encoder.start(ffmpeg, ffmpegArguments(size, fps, joined, music.loop, part));
    if (!encoder.waitForStarted(10000)) {
        abandon();
        throw Error(ffmpegMissingText());
    }
    for (int n = 0; n < limit && frames.next(); ++n) {
        const Picture& frame = frames.frame();
        // Each row is written at exactly width*4 bytes, so every frame adds exactly frameBytes
        // bytes to the stream, as ffmpeg's -s and bgra expect.
        for (int y = 0; y < frame.height(); ++y)
            encoder.write(reinterpret_cast<const char*>(frame.row(y)), frame.width() * 4);
        // Holds at most about four frames in the pipe's buffer (about 33 MB at 1080p) before
        // rendering the next one. The wait ends early on a stop, a cancel, or when ffmpeg has
        // ended.
        while (encoder.bytesToWrite() > 4 * frameBytes && !stop.caught() && !progress.cancelled()) {
            if (!encoder.waitForBytesWritten(1000) && encoder.state() == QProcess::NotRunning)
                break;
        }
        // A signal to the whole process group stops ffmpeg too: that is a stop, not a failure.
        if (stop.caught() || progress.cancelled()) {
            abandon();
            return stopped();
        }
        // An encoder that ended while frames were still being written is a failure; its error
        // output is read before it is abandoned.
        if (encoder.state() == QProcess::NotRunning) {
            const QString why = standardError(encoder);
            abandon();
            throw Error(QStringLiteral("ffmpeg stopped: %1").arg(why));
        }
        // The loop may run past the expected count up to the limit, so the shown position is
        // capped at the maximum.
        progress.setPosition(std::min(n + 1, expected));
    }
    progress.setPosition(expected);
    // Closing standard input tells ffmpeg the frames have ended, so it can finish the file.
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
    // QFile::rename does not replace an existing file, so the old target is removed first.
    QFile::remove(request.outputPath);
    if (!QFile::rename(part, request.outputPath)) {
        QFile::remove(part);
        throw Error(QStringLiteral("Cannot create file %1").arg(request.outputPath));
    }
    return true;
}

} // namespace gf
