#pragma once

#include <QString>

namespace gf
{

// What the tool needs of a media player to audition background music.
class MusicPlayer
{
public:
    virtual ~MusicPlayer() = default;
    virtual void setFileName(const QString& path) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
};

} // namespace gf
