#pragma once

#include "platform/musicplayer.h"

#include <QObject>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace gf
{

// The media player of the desktop: Qt Multimedia on its GStreamer backend. WAV, MP3 and OGG
// play through gstreamer1.0-plugins-good, MIDI through the fluidsynth decoder of
// gstreamer1.0-plugins-bad with a General MIDI SoundFont. On a machine without a sound card
// files play silently or report an error; nothing here throws.
class QtMusicPlayer : public QObject, public MusicPlayer
{
    Q_OBJECT
public:
    explicit QtMusicPlayer(QObject* parent = nullptr);
    ~QtMusicPlayer() override;

    void setFileName(const QString& path) override;
    void play() override;
    void stop() override;

    // The volume, 0 to 1.
    void setVolume(float volume);

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    // The failure of the file playing now was said.
    bool m_failureSaid = false;
};

} // namespace gf
