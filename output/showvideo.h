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

// The arguments for ffmpeg that encode raw frames from its standard input (BGRA, `size`, `fps`)
// into `output` as H.264 (veryfast, yuv420p, fast start), with `music` played in order after
// each other (again from the first when `loop`) and cut at `seconds`. `playlist` is the ffconcat
// file naming the music, written by the caller.
QStringList ffmpegArguments(QSize size, int fps, double seconds, const QString& playlist, bool loop,
                            const QString& output);

// Plays the show once through (until its first scene would come again) at `fps` frames a second, as
// the screen saver shows it (the splash, every scene with its transition, caption and motion, on
// the background), and encodes the frames with the background music into the video. Returns false
// when cancelled (no file is left then). Throws gf::Error when ffmpeg is missing or fails, or no
// picture can be shown; no partial file is left then either.
bool makeShowVideo(const VideoRequest& request, VideoProgress& progress);

} // namespace gf
