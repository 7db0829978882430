#pragma once

#include "engine/picture.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

namespace gf
{

// What a video of a show is made from and into.
struct VideoRequest {
    QString workingProjectFile; // the project as plain INI text
    QString outputPath;         // the .mp4 file
    QSize size{1920, 1080};
    int fps = 30;
};

// Told how far the video is, and asked whether to go on.
class VideoProgress
{
public:
    virtual ~VideoProgress() = default;
    // The frames the video is expected to have, then the frames made so far.
    virtual void setMaximum(int frames) = 0;
    virtual void setPosition(int frame) = 0;
    // True to stop: the video is not made and no part of it is left.
    virtual bool cancelled() { return false; }
    // A line for the user: a picture left out, the music's files.
    virtual void note(const QString& line) { (void)line; }
};

// The text shown when the ffmpeg program is missing.
QString ffmpegMissingText();

// The largest frame of H.264: at most this many blocks of 16 x 16 pixels (its highest level,
// 6.2), and a side of at most this many pixels (what the x264 encoder takes).
constexpr int kVideoMaxBlocks = 139264;
constexpr int kVideoMaxSide = 16384;

// Why a video cannot be made at `size` and `fps`, or an empty text when it can.
QString videoSizeProblem(QSize size, int fps);

// The arguments for ffmpeg that join the music `files` in order, each at one rate and in
// stereo, into the FLAC file `joined`, cut at `seconds`.
QStringList musicJoinArguments(const QStringList& files, double seconds, const QString& joined);

// The arguments for ffmpeg that encode raw frames from its standard input (BGRA, `size`, `fps`)
// into `output` as H.264 (veryfast, yuv420p, fast start), with the sound file `music` (may be
// empty) played again from the start when `loop`, else followed by silence, and ended with
// the pictures.
QStringList ffmpegArguments(QSize size, int fps, const QString& music, bool loop,
                            const QString& output);

// Plays the show once through (until its first scene would come again) at `fps` frames a second, as
// the screen saver shows it (the splash, every scene with its transition, caption and motion, on
// the background), and encodes the frames with the background music into the video. Returns false
// when cancelled (no file is left then). Stopped by SIGINT, SIGTERM or SIGHUP, it removes what it
// made and passes the signal on. Throws gf::Error when ffmpeg is missing or fails, the size is
// beyond H.264, the output cannot be created, or no picture can be shown; no partial file is
// left then either.
bool makeShowVideo(const VideoRequest& request, VideoProgress& progress);

} // namespace gf
