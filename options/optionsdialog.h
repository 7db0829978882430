#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace gf
{

class MusicPlayer;
class Project;
class TPicShow;

// "Global Settings": the settings of the whole screen saver on five pages (general, splash
// screen, background, background music, the set of transitions with a live preview). Every
// setting is read from the working project when the dialog is made and written back only on
// OK; Cancel leaves the project as it was.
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
    const std::vector<bool>& transitionChecks() const { return m_checked; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildSplashPage();
    QWidget* buildBackgroundPage();
    QWidget* buildMusicPage();
    QWidget* buildTransitionPage();

    void load();
    void save();

    // Splash screen and background.
    void browseSplash();
    void removeSplash();
    void selectColor();
    void chooseColorMode();
    void chooseImageMode();
    void selectImage();
    bool chooseBackgroundPicture();
    void setBackgroundModeControls(bool imageMode);
    void redrawBackgroundPreview();
    void redrawSplashPreview();
    void setPanelColor(const QColor& color);

    // Background music.
    void stopMusic();
    void addMusic();
    void removeMusic();
    void clearMusic();
    void playMusic();

    // Transitions.
    void showGroup(int group);
    void transitionToggled(QListWidgetItem* item);
    void checkShownGroup(bool on);
    void previewTick();
    void previewComplete();
    void pageChanged(int index);
    void stopPreview();

    Project& m_project;
    MusicPlayer& m_player;
    QTabWidget* m_pages = nullptr;
    int m_lastPage = 0;

    QCheckBox* m_exitOnMouseMove = nullptr;
    QCheckBox* m_exitOnMouseClick = nullptr;
    QCheckBox* m_exitOnKeyPress = nullptr;
    QCheckBox* m_showRandomly = nullptr;
    QCheckBox* m_clearOldImage = nullptr;

    QLineEdit* m_splashPath = nullptr;
    QSpinBox* m_splashInterval = nullptr;
    QCheckBox* m_splashFade = nullptr;
    QRadioButton* m_splashActualSize = nullptr;
    QRadioButton* m_splashFullScreen = nullptr;
    QLabel* m_splashPreview = nullptr;

    QRadioButton* m_colorMode = nullptr;
    QRadioButton* m_imageMode = nullptr;
    QLabel* m_colorPanel = nullptr;
    QColor m_color = Qt::black;
    QPushButton* m_selectColor = nullptr;
    QPushButton* m_selectImage = nullptr;
    QRadioButton* m_tiled = nullptr;
    QRadioButton* m_stretched = nullptr;
    QLabel* m_backgroundPreview = nullptr;
    QString m_backgroundPath;
    QImage m_backgroundPicture; // the background preview as drawn

    QListWidget* m_musics = nullptr;
    QRadioButton* m_musicInOrder = nullptr;
    QRadioButton* m_musicRandom = nullptr;
    QCheckBox* m_musicLoop = nullptr;
    QSpinBox* m_musicInterval = nullptr;

    std::vector<bool> m_checked;
    int m_groupStart = 0;
    QComboBox* m_groups = nullptr;
    QListWidget* m_shown = nullptr;
    QCheckBox* m_previewOn = nullptr;
    TPicShow* m_previewShow = nullptr;
    QTimer* m_previewTimer = nullptr;
    QImage m_sampleA;
    QImage m_sampleB;
    int m_previewToggle = 0;
    bool m_closed = false;
};

} // namespace gf
