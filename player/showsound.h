#pragma once

#include "platform/musicplayer.h"
#include "player/showsettings.h"

#include "engine/musicplaylist.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace gf
{

class RandomSource;

// The sounds of a show: the background music, piece after piece in list order or shuffled,
// looping or once, with a pause between pieces; and each scene's own sound, which plays over
// the music when its scene appears. Two players of the desktop do the playing; a piece that is
// missing or cannot be played is skipped, and when none can (no sound card, no decoder), the
// music gives up in silence and the pictures go on.
class ShowSound : public QObject
{
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<MusicPlayer>()>;

    // `music` holds the files of Music1..MusicCount that exist, in list order.
    ShowSound(const MusicSettings& settings, const QStringList& music, RandomSource& random,
              const PlayerFactory& makePlayer, QObject* parent = nullptr);
    ~ShowSound() override;

    // Starts the music (nothing when there is none).
    void start();
    // A scene appears: its sound starts (an empty path: the scene has none), over the music.
    void sceneAppears(const QString& soundFile);
    // Stops every sound.
    void stop();

    // The music file playing or about to play; empty between pieces and after the end.
    QString currentMusic() const { return m_current; }
    // The music has given up or played its list to the end (without the loop).
    bool musicOver() const { return m_list.over(); }
    MusicPlayer* musicPlayer() const { return m_music.get(); }
    MusicPlayer* scenePlayer() const { return m_scene.get(); }

signals:
    // A piece of music starts (its file), for the show's statistics and tests.
    void musicStarted(const QString& file);

private:
    void playNext();
    void finished();
    void failed(const QString& text);

    MusicSettings m_settings;
    QStringList m_files;
    std::unique_ptr<MusicPlayer> m_music;
    std::unique_ptr<MusicPlayer> m_scene;
    QTimer m_pause;
    QElapsedTimer m_clock; // the play list's clock
    MusicPlayList m_list;
    bool m_stopped = false;
    QString m_current;
};

} // namespace gf
