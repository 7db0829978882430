#pragma once

#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QObject;
class QWidget;

namespace gf
{

// Every command of the main window as one QAction, made once. The menu bar, the toolbar and
// the scene list's context menu all show these; each action's objectName is the command's
// name in the main menu ("AddNewImage1", "OptionsMenu", ...).
struct MainActions {
    // Project
    QAction* newProject = nullptr;
    QAction* openProject = nullptr;
    QAction* saveProject = nullptr;
    QAction* saveProjectAs = nullptr;
    QAction* exit = nullptr;
    // Edit: their captions name the step they undo or redo ("Undo Delete Scene 4").
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    // Images
    QAction* addImages = nullptr;
    QAction* addFolder = nullptr;
    QAction* changeImageFile = nullptr;
    QAction* deleteSelectedImage = nullptr;
    QAction* removeAllImages = nullptr;
    QAction* moveToNextPosition = nullptr;
    QAction* moveToPreviousPosition = nullptr;
    QAction* reloadAllImages = nullptr;
    QAction* previewImageFullScreen = nullptr;
    QAction* sceneProperties = nullptr;
    // Options
    QAction* generalOptions = nullptr;
    QAction* splashScreenOptions = nullptr;
    QAction* backgroundOptions = nullptr;
    QAction* musicOptions = nullptr;
    QAction* transitionOptions = nullptr;
    QAction* options = nullptr;
    // Build
    QAction* previewScreenSaver = nullptr;
    QAction* customizeSettingWindow = nullptr;
    QAction* customizePreviewMonitor = nullptr;
    QAction* buildingWizard = nullptr;
    // Help
    QAction* helpContents = nullptr;
    QAction* tipOfTheDay = nullptr;
    QAction* visitWebsite = nullptr;
    QAction* getUpdates = nullptr;
    QAction* technicalSupport = nullptr;
    QAction* about = nullptr;
};

// Makes every action, owned by owner, with its caption, shortcut and objectName.
MainActions createMainActions(QObject* owner);

// The captions of Undo and Redo for the steps they would take ("Undo Delete Scene 4"; plain
// "Undo" when there is none); the toolbar buttons keep their short captions.
void nameUndoActions(const MainActions& actions, const QString& undoLabel,
                     const QString& redoLabel);

// The menu bar ("MainMenu1") with its six menus.
void addMainMenus(QMainWindow& window, const MainActions& actions);

// The toolbar: eight of the actions as big buttons with their own short captions. Each button
// is named after its component ("AddToolButton", ...).
void addMainToolBar(QMainWindow& window, const MainActions& actions);

// The scene list's context menu ("PopupMenu1"). Its entries carry their own names and
// captions ("AddNewImage2", "Move To The Previous Positon", ...) and run the shared actions;
// the menu bar keeps the shortcuts.
QMenu* createScenePopupMenu(QWidget* parent, const MainActions& actions);
// Shows the scene entries of the context menu only while a scene is selected.
void showSceneEntries(QMenu& popup, bool sceneSelected);

} // namespace gf
