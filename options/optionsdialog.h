#pragma once

#include <QDialog>
#include <vector>

class QTabWidget;

namespace gf
{

class BackgroundPage;
class GeneralPage;
class MusicPage;
class MusicPlayer;
class Project;
class SplashPage;
class TransitionEffectsPage;

// "Global Settings": the settings of the whole screen saver on five pages (general, splash
// screen, background, background music, the set of transitions with a live preview), each a
// class of its own. Every setting is read from the working project when the dialog is made and
// written back only on OK; Cancel leaves the project as it was.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    enum Page { General = 0, SplashScreen = 1, Background = 2, Music = 3, Transitions = 4 };

    // player: auditions the background music while the dialog is open (not owned).
    OptionsDialog(Project& project, MusicPlayer& player, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    void setPage(Page page);

    // OK: refused while no transition is checked; otherwise saves and marks the project
    // changed. With any result that closes the dialog, the music and the preview stop.
    void done(int result) override;

    // The set of transitions as the dialog holds it, one check per list position.
    const std::vector<bool>& transitionChecks() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void save();
    void pageChanged(int index);

    Project& m_project;
    MusicPlayer& m_player;
    QTabWidget* m_pages = nullptr;
    GeneralPage* m_general = nullptr;
    SplashPage* m_splash = nullptr;
    BackgroundPage* m_background = nullptr;
    MusicPage* m_music = nullptr;
    TransitionEffectsPage* m_transitions = nullptr;
    int m_lastPage = 0;
    bool m_closed = false;
};

} // namespace gf
