#pragma once

#include <QString>
#include <functional>

namespace gf
{

// What the tool and the player need of a media player: name a file, play it, stop. Setting an
// empty file name lets go of the file.
class MusicPlayer
{
public:
    virtual ~MusicPlayer() = default;
    virtual void setFileName(const QString& path) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;

    // Called with the player's own text when a file cannot be played (on the thread the
    // player lives on).
    std::function<void(const QString& text)> onError;
    // Called when a file has played to its end.
    std::function<void()> onFinished;
};

} // namespace gf
