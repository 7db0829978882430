/*
 * Plays a show's sounds with two players made by the factory. One plays the music list that
 * MusicPlayList orders and paces, and the other plays each scene's sound over it. When a piece
 * finishes, the list gives its due time and the single-shot pause timer starts the next piece. A
 * piece that fails is reported and skipped until the list gives up. Player callbacks are queued to
 * the event loop, and once stop() sets m_stopped, every later callback or timer returns at once.
 */
#include "player/showsound.h"

#include "engine/randomsource.h"

#include <algorithm>
#include <cstdio>

namespace gf
{

ShowSound::ShowSound(const MusicSettings& settings, const QStringList& music, RandomSource& random,
                     const PlayerFactory& makePlayer, QObject* parent)
    : QObject(parent), m_settings(settings), m_files(music),
      m_list(int(music.size()), settings.shuffled, settings.loop, settings.intervalSeconds, random)
{
    // The clock starts with the object, so every time given to the list is in milliseconds since
    // construction.
    m_clock.start();
    m_music = makePlayer();
    m_scene = makePlayer();
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, [this] { playNext(); });
    // The players call back from inside their own signals; the next piece starts from the
    // event loop, never inside them.
    m_music->onFinished = [this] {
        QMetaObject::invokeMethod(
            this, [this] { finished(); }, Qt::QueuedConnection);
    };
    m_music->onError = [this](const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { failed(text); }, Qt::QueuedConnection);
    };
    // Errors of a scene's sound are only printed; they never touch the music list.
    m_scene->onError = [](const QString& text) {
        std::fprintf(stderr, "The scene's sound cannot be played: %s\n", qPrintable(text));
    };
}

ShowSound::~ShowSound()
{
    // The players may outlive nothing of this object: their callbacks go first.
    m_music->onFinished = nullptr;
    m_music->onError = nullptr;
    m_scene->onError = nullptr;
    m_music->stop();
    m_scene->stop();
}

void ShowSound::start()
{
    if (!m_files.isEmpty())
        playNext();
}

void ShowSound::sceneAppears(const QString& soundFile)
{
    if (m_stopped)
        return;
    // The previous scene's sound stops first, so a scene without a sound leaves silence rather
    // than the last scene's sound.
    m_scene->stop();
    if (soundFile.isEmpty())
        return;
    m_scene->setFileName(soundFile);
    m_scene->play();
}

void ShowSound::stop()
{
    m_stopped = true;
    m_pause.stop();
    m_music->stop();
    m_scene->stop();
    m_current.clear();
}

void ShowSound::playNext()
{
    if (m_stopped)
        return;
    const int piece = m_list.next();
    // A negative piece means the list has nothing more to play, and the music ends with m_current
    // empty.
    if (piece < 0) {
        m_current.clear();
        return;
    }
    m_current = m_files[piece];
    m_music->setFileName(m_current);
    m_music->play();
    emit musicStarted(m_current);
}

void ShowSound::finished()
{
    if (m_stopped)
        return;
    m_current.clear();
    m_list.finished(m_clock.elapsed());
    // The wait is the list's due time less the time now, never below zero. For example, due at
    // 12000 ms with now at 9500 ms waits 2500 ms, and a due time already past starts the next
    // piece at once.
    m_pause.start(int(std::max<qint64>(m_list.dueAtMs() - m_clock.elapsed(), 0)));
}

void ShowSound::failed(const QString& text)
{
    // An error after stop(), or with no piece current, such as a late second report, is ignored.
    if (m_stopped || m_current.isEmpty())
        return;
    std::fprintf(stderr, "The music %s cannot be played and is skipped: %s\n",
                 qPrintable(m_current), qPrintable(text));
    m_current.clear();
    // When the list says to give up, the player is stopped and no further piece is tried.
    if (m_list.failed()) {
        m_music->stop();
        return;
    }
    playNext();
}

} // namespace gf
