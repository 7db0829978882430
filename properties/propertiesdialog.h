#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace gf
{

class Project;
class SceneSelection;

// "Image Properties": the modeless editor of one scene at a time. It shows the scene selected
// in the scene list, walks the list with "<-Previous" and "Next->", and writes every change at
// once into the working project (raising the modified flag); "Close" only hides it. Beside the
// settings it shows a small preview of how the picture sits on the screen, the picture's name,
// size and file size, and lets the user replace the picture. It also saves and applies the
// scene defaults and copies a scene's settings to all.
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

private:
    void buildWindow();
    QWidget* buildDisplayPage();
    QWidget* buildCaptionPage();
    QWidget* buildTransitionPage();

    void showEmptyState();
    void showSceneState();
    // Labels and preview of the scene's picture; false when the picture could not be decoded.
    bool loadScenePicture();
    void redrawPreview();
    void drawPreview(const QImage& picture, int sizeCode);
    void loadSceneSettings();
    void loadCaptionFont();
    void loadCaptionPosition();
    void setDisplaySizeControls(int code);
    QString displaySizeCaption() const;

    // Handlers.
    void displaySizeChanged(int index);
    void keepRatioClicked(bool ticked);
    void sceneDurationChanged(int seconds);
    void browseSound();
    void removeSound();
    void captionEdited(const QString& text);
    void chooseCaptionFont();
    void captionPositionChanged(int index);
    void transitionClicked(int row);
    void transitionStepChanged(int step);
    void browseNewImage();
    void previous();
    void next();
    void saveAsDefault();
    void applyDefault();
    void applyToAll();
    void setAvailableTransitions();
    void previewFullScreen();

    // Writes one key of the shown scene and tells the windows that show it.
    void writeSceneInteger(int key, int value);
    void writeSceneBool(int key, bool value);
    void writeSceneString(int key, const QString& value);
    void edited();

    Project& m_project;
    SceneSelection& m_selection;
    QAction* m_transitionOptions = nullptr;
    int m_sceneIndex = 0;
    bool m_filling = false;
    QImage m_preview;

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
    QGroupBox* m_displaySizeGroup = nullptr;
    QComboBox* m_displaySize = nullptr;
    QCheckBox* m_keepRatio = nullptr;
    QLabel* m_durationLabel = nullptr;
    QScrollBar* m_duration = nullptr;
    QLineEdit* m_soundLabel = nullptr;
    QCheckBox* m_showCaption = nullptr;
    QCheckBox* m_showShadow = nullptr;
    QLineEdit* m_caption = nullptr;
    QLabel* m_fontPanel = nullptr;
    QFont m_captionFont;
    QColor m_captionColor;
    QComboBox* m_captionPosition = nullptr;
    QLabel* m_xLabel = nullptr;
    QLabel* m_yLabel = nullptr;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;
    QListWidget* m_transitions = nullptr;
    QPushButton* m_setAvailableTransitions = nullptr;
    QSpinBox* m_transitionStep = nullptr;
};

} // namespace gf
