#pragma once

#include "properties/scenepage.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>

class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;

namespace gf
{

class CaptionPage;
class DisplayPage;
class Project;
class SceneSelection;
class TransitionPage;

// "Image Properties": the modeless editor of one scene at a time. It shows the scene selected
// in the scene list, walks the list with "<-Previous" and "Next->", and writes every change at
// once into the working project (raising the modified flag); "Close" only hides it. Beside the
// settings it shows a small preview of how the picture sits on the screen, the picture's name,
// size and file size, and lets the user replace the picture. It also saves and applies the
// scene defaults and copies a scene's settings to all. The settings stand on three pages of their
// own (Display, Caption, Transition); the dialog writes what they hand it.
class PropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    PropertiesDialog(Project& project, SceneSelection& selection, QWidget* parent = nullptr);

    // The action that opens the options dialog on its transition page ("Set Available
    // Transitions"); not owned.
    void setTransitionOptionsAction(QAction* action) { m_transitionOptions = action; }

    // Takes the selected scene (or keeps the one shown when nothing is selected) and shows it,
    // or the empty state when there are no scenes.
    void refreshScene();

    // The scene shown.
    int sceneIndex() const { return m_sceneIndex; }
    // The preview as drawn (260 x 195).
    QImage previewImage() const { return m_preview; }
    // Draws the preview as the scene shows at `progress` of its time (0 to 1): where its motion
    // has taken the picture by then.
    void showPreviewAt(double progress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();

    void showEmptyState();
    void showSceneState();
    // Labels and preview of the scene's picture; false when the picture could not be decoded.
    bool loadScenePicture();
    void redrawPreview();
    void drawPreview(const QImage& picture, int sizeCode);
    void motionTick();
    void loadSceneSettings();

    void browseNewImage();
    void previous();
    void next();
    void saveAsDefault();
    void applyDefault();
    void applyToAll();
    void previewFullScreen();

    // Writes settings of the shown scene together and tells the windows that show it.
    void writeSettings(const ScenePage::Settings& settings);
    void edited();

    Project& m_project;
    SceneSelection& m_selection;
    QAction* m_transitionOptions = nullptr;
    int m_sceneIndex = 0;
    QImage m_preview;
    QImage m_picture;         // the scene's picture, decoded
    QImage m_previewBackdrop; // what the preview shows around the picture, when not black
    int m_sizeCode = 3;
    Scene m_previewScene;
    QTimer* m_motionTimer = nullptr;
    QElapsedTimer m_motionClock;

    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_image = nullptr;
    QPushButton* m_browseNewImage = nullptr;
    QPushButton* m_saveDefault = nullptr;
    QPushButton* m_applyDefault = nullptr;
    QPushButton* m_applyToAll = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTabWidget* m_pageControl1 = nullptr;
    QTabWidget* m_pageControl2 = nullptr;
    DisplayPage* m_displayPage = nullptr;
    CaptionPage* m_captionPage = nullptr;
    TransitionPage* m_transitionPage = nullptr;
};

} // namespace gf
