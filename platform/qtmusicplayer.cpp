/*
 * Wraps a QMediaPlayer and its QAudioOutput, both owned here, behind the MusicPlayer callbacks:
 * the player's error signal becomes one onError text per file or play, and its end-of-media status
 * becomes onFinished.
 */
#include "platform/qtmusicplayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace gf
{

QtMusicPlayer::QtMusicPlayer(QObject* parent)
    : QObject(parent), m_output(std::make_unique<QAudioOutput>()),
      m_player(std::make_unique<QMediaPlayer>())
{
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                // GStreamer reports one failure several times: the first is said.
                if (error == QMediaPlayer::NoError || !onError || m_failureSaid)
                    return;
                // Cleared again by setFileName and play, so each new file or new attempt can
                // report one failure.
                m_failureSaid = true;
                onError(QStringLiteral("%1 cannot be played: %2")
                            .arg(m_player->source().toLocalFile(),
                                 text.isEmpty() ? QStringLiteral("the media player refused it.")
                                                : text));
            });
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia && onFinished)
                    onFinished();
            });
}

QtMusicPlayer::~QtMusicPlayer()
{
    // Playback stops before the members go; m_player is declared after m_output, so it is
    // destroyed first and never outlives its output.
    m_player->stop();
}

void QtMusicPlayer::setFileName(const QString& path)
{
    m_failureSaid = false;
    m_player->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
}

void QtMusicPlayer::play()
{
    m_failureSaid = false;
    m_player->play();
}

void QtMusicPlayer::stop()
{
    m_player->stop();
}

void QtMusicPlayer::setVolume(float volume)
{
    m_output->setVolume(volume);
}

} // namespace gf
