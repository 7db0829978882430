#pragma once

#include "app/mainactions.h"
#include "project/sceneselection.h"
#include "properties/scenewindows.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QMenu;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace gf
{

class Project;
class ProgressWindow;
class PropertiesWindows;

// What the Help menu opens: the first page of the help manual and the tips, beside the program
// or in the installed tree's data folder (toolDataPath).
QString helpManualPath();
QString tipsFilePath();
class SceneList;
class SceneListView;

// The main window ("Form1"): the scene list inside its scroll box, the menu bar, the toolbar
// and the status bar. It works on the project it is handed, builds the actions and runs each
// command; the dialogs are windows of their own that are handed the project and the
// selection. The commands live in the files named after their group (scenecommands.cpp,
// projectcommands.cpp, ...).
//
// A command function throws gf::Error when it fails; the actions, drops and messages from a
// second start run them through runCommand, which shows the error.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // commandLinePath: the project named on the command line, opened at the first activation.
    explicit MainWindow(Project& project, const QString& commandLinePath = QString(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    Project& project() { return m_project; }
    SceneList& scenes();
    SceneSelection& selection() { return m_selection; }
    SceneListView* listView() const { return m_listView; }
    const MainActions& actions() const { return m_actions; }
    QMenu* scenePopupMenu() const { return m_popup; }
    ProgressWindow* progressWindow() const { return m_progress; }

    // The properties dialog and the full-screen preview. The window makes its own; another
    // (not owned) can take their place, and null hands back the window's own.
    void setSceneWindows(SceneWindows* windows);
    PropertiesWindows& propertiesWindows() { return *m_properties; }

    // The status bar's three panels.
    QString statusPanel(int index) const;
    void refreshStatusBar();

    // The size rule of the window, applied to a proposed outer size. Returns false when the
    // size is refused; otherwise width and height hold the accepted size.
    bool applySizeRule(int& width, int& height);
    int columns() const { return m_columns; }
    int visibleRows() const { return m_rows; }

    // Shows the save-changes prompt when the project is modified; false when the caller must
    // stop (Cancel). Saving may throw.
    bool askToSave();

    // The window became active: the first time, it opens the project named on the command line
    // and may show the tip of the day; every time, it refreshes the status bar.
    void activated();
    void bringToFront();
    // Opens a project by path; with prompt, the save-changes prompt comes first. Errors are
    // shown here.
    void openProjectByPath(const QString& path, bool prompt);

    // Project commands.
    void newProject();
    void openProject();
    void saveProject();
    void saveProjectAs();

    // Edit commands: the project's undo history.
    void undo();
    void redo();

    // Scene commands.
    void addImages();
    // Adds every picture below a folder chosen by the user, in the order they were taken.
    void addFolder();
    // The same for a folder given (a folder dropped on the window).
    void addPicturesOfFolder(const QString& folder);
    // Adds scenes for these pictures at the end of the list, as dropping them does; one step
    // of the undo history, named by the label (by default "Add Scene 5" or "Add 3 Scenes").
    void addPictures(const QStringList& paths, const QString& label = QString());
    void changeImageFile();
    void deleteSelectedImage();
    void removeAllImages();
    void moveToNextPosition();
    void moveToPreviousPosition();
    void reloadAllImages();
    void previewImageFullScreen();
    void showSceneProperties();
    // The user clicked into the list or moved the selection with the keys.
    void followUserSelection();
    // Before the context menu shows: its scene entries only with a selected scene.
    void prepareScenePopupMenu();

    // Options commands: the options dialog (options/) on one of its pages.
    enum class OptionsPage { General, SplashScreen, Background, Music, Transitions };
    void showOptions(OptionsPage page);
    void showTransitionOptions() { showOptions(OptionsPage::Transitions); }

    // Build commands. The preview runs one player at a time; a Preview while it runs does
    // nothing.
    void previewScreenSaver();
    bool previewRunning() const;
    void customizeSettingWindow();
    void customizePreviewMonitor();
    void showBuildingWizard();

    // Help commands.
    void showHelpContents();
    void showTipOfTheDay();
    void visitWebsite();
    void getUpdates();
    void askTechnicalSupport();
    void showAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // Pictures dropped from a file manager become scenes.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createListView();
    void connectHistory();
    // After an undo or redo: the list, the properties dialog and the status bar show the
    // project as it now is.
    void showUndoneOrRedone();
    void createStatusBar();
    void connectActions();
    void setStatusPanel(int index, const QString& text);
    void setScenesPanel(int count);

    // Scene list helpers (scenecommands.cpp).
    void moveScene(int from, int to);
    // After the number of scenes changed: the list's height, its repaint and panel 0.
    void scenesChanged();
    void updateListHeight();
    // After New or Open: the rebuilt list shows from its first row.
    void showListFromTop();
    // Rebuilds the list from the store; missing and undecodable pictures keep their place
    // with the file-not-found card. Returns true when a picture was missing.
    bool loadScenesFromStore(const QString& progressCaption);
    void openProjectFile(const QString& path);
    void saveProjectTo(const QString& path);

    // While pictures load, the progress window lets events through to keep the window
    // painted. A drop, a close or a project handed over by another start that arrives
    // meanwhile runs only once the list is complete (SceneBatch marks that time).
    class SceneBatch
    {
    public:
        explicit SceneBatch(MainWindow& window);
        ~SceneBatch();
        SceneBatch(const SceneBatch&) = delete;
        SceneBatch& operator=(const SceneBatch&) = delete;

    private:
        MainWindow& m_window;
    };
    bool deferWhileLoading(const std::function<void()>& action);
    int m_sceneBatches = 0;
    QList<std::function<void()>> m_afterSceneBatch;

    Project& m_project;
    SceneSelection m_selection;
    std::unique_ptr<PropertiesWindows> m_properties;
    SceneWindows* m_sceneWindows = nullptr;
    MainActions m_actions;
    SceneListView* m_listView = nullptr;
    QScrollArea* m_scrollBox = nullptr;
    QMenu* m_popup = nullptr;
    ProgressWindow* m_progress = nullptr;
    QString m_commandLinePath;
    bool m_firstActivation = true;
    bool m_previewRunning = false;
    bool m_applyingSize = false;
    bool m_initialSize = true;
    int m_columns = 5;
    int m_rows = 3;
    QLabel* m_panels[3] = {nullptr, nullptr, nullptr};
};

} // namespace gf
