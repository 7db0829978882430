#pragma once

#include "options/optionspage.h"

#include <QStringList>

class QListWidget;
class QRadioButton;

namespace gf
{

class MusicPlayer;

// The "Background Music" page: the pieces played behind the show, their order, loop and pause,
// and an audition of the highlighted piece.
class MusicPage : public OptionsPage
{
public:
    // player: auditions the pieces (not owned).
    explicit MusicPage(MusicPlayer& player, QWidget* parent = nullptr);

    // The pieces, in playing order.
    void loadEntries(const QStringList& entries);
    QStringList entries() const;

    // Stops the audition.
    void stopMusic();

private:
    void loadOwn(const ShowOptions& options) override;
    void saveOwn(ShowOptions& options) const override;
    void addMusic();
    void removeMusic();
    void clearMusic();
    void playMusic();

    MusicPlayer& m_player;
    QListWidget* m_musics = nullptr;
    QRadioButton* m_inOrder = nullptr;
    QRadioButton* m_random = nullptr;
};

} // namespace gf
