/*
 * Creates the main window's actions from one table and places them in the menu bar, the toolbar
 * and the scene popup menu. createMainActions must run first: it fills each MainActions member
 * through a pointer-to-member. The menu, toolbar and popup builders then read the same QAction
 * objects through those members. The popup makes its own entries, which forward their triggers to
 * the shared actions and follow their enabled state. nameUndoActions sets the Undo and Redo
 * captions, enabled state and tooltips, and creation first calls it with empty labels.
 */
#include "app/mainactions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <iterator>

namespace gf
{

namespace
{

using Member = QAction* MainActions::*;

// One row per action. It holds the MainActions member that receives the action, its object name, a
// caption with & before the mnemonic, and its shortcut text (empty for none).
struct ActionRow {
    Member action;
    const char* name; // the component name in the main menu
    const char* caption;
    const char* shortcut;
};

// Each MainActions member that the menus, toolbar and popup read must have a row here; a member
// without a row is never assigned by createMainActions.
const ActionRow kActions[] = {
    {&MainActions::newProject, "NewScreenSaverProject1", "&New Project", "Ctrl+N"},
    {&MainActions::openProject, "Load1", "&Open Project...", "Ctrl+O"},
    {&MainActions::saveProject, "SaveCurrentScreenSaverProject1", "&Save Project", "Ctrl+S"},
    {&MainActions::saveProjectAs, "SaveScreenSaverProjectAs1", "Save Project As...", ""},
    {&MainActions::exit, "Exit1", "E&xit", "Alt+F4"},
    {&MainActions::undo, "Undo1", "&Undo", "Ctrl+Z"},
    {&MainActions::redo, "Redo1", "&Redo", "Ctrl+Shift+Z"},
    {&MainActions::addImages, "AddNewImage1", "&Add New Image", "Ctrl+A"},
    {&MainActions::addFolder, "AddFolder1", "Add &Folder...", ""},
    {&MainActions::changeImageFile, "ChangeImageFile1", "&Change Image File", ""},
    {&MainActions::deleteSelectedImage, "DeleteSelectedImage1", "&Delete Seleted Image", "Del"},
    {&MainActions::removeAllImages, "RemoveAll2", "&Remove All", ""},
    {&MainActions::moveToNextPosition, "MoveToTheNextPosition1", "Move To The Next Position", ""},
    {&MainActions::moveToPreviousPosition, "MoveToThePreviousPosition1",
     "Move To The Previous Position", ""},
    {&MainActions::reloadAllImages, "ReloadAllImages1", "Reload All Images", ""},
    {&MainActions::previewImageFullScreen, "PreviewImageInFullScreen1",
     "Preview Image In &Full Screen", "Ctrl+F"},
    {&MainActions::sceneProperties, "ImageProperties1", "Image &Properties...", "Ctrl+P"},
    {&MainActions::generalOptions, "General1", "General", ""},
    {&MainActions::splashScreenOptions, "SplashScreen1", "Splash Screen", ""},
    {&MainActions::backgroundOptions, "Background1", "Screen Background", ""},
    {&MainActions::musicOptions, "Musics1", "Background Music", ""},
    {&MainActions::transitionOptions, "ransitionEffects1", "Transition Effects", ""},
    {&MainActions::options, "OptionsMenu", "Op&tions...", "Ctrl+T"},
    {&MainActions::previewScreenSaver, "PreviewScreenSaver1", "Pre&view Screen Saver", "Ctrl+V"},
    {&MainActions::customizeSettingWindow, "CustomizeSettingWindow1", "Customize Setting &Dialog",
     ""},
    {&MainActions::customizePreviewMonitor, "CustomizePreviewMonitor1",
     "Customize Preview &Monitor", ""},
    {&MainActions::buildingWizard, "ScreenSaverBuildingWizard1", "Screen Saver &Building Wizard...",
     "Ctrl+B"},
    {&MainActions::helpContents, "Contents1", "&Contents", "F1"},
    {&MainActions::tipOfTheDay, "ipoftheDay1", "Tip of the Day", ""},
    {&MainActions::visitWebsite, "VisitOurWebsite1", "&Visit Our Website", ""},
    {&MainActions::getUpdates, "GetFreeUpdates1", "&Get Updates", ""},
    {&MainActions::technicalSupport, "echnicalsupport1", "&Technical support", ""},
    {&MainActions::about, "About1", "&About...", ""},
};

// A null member pointer in a MenuRow's entries marks a separator.
constexpr Member kSeparator = nullptr;

// A top-level menu: its object name, its caption and its entries in order.
struct MenuRow {
    const char* name;
    const char* caption;
    std::initializer_list<Member> entries;
};

} // namespace

MainActions createMainActions(QObject* owner)
{
    MainActions actions;
    // Each action is parented to owner, which deletes them along with itself.
    for (const ActionRow& row : kActions) {
        auto* a = new QAction(QString::fromUtf8(row.caption), owner);
        a->setObjectName(QString::fromUtf8(row.name));
        // An empty shortcut string skips setShortcut, leaving the action without a key.
        if (*row.shortcut)
            a->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
        // Only the toolbar shows icons.
        a->setIconVisibleInMenu(false);
        actions.*row.action = a;
    }
    // Redo answers both keys people know for it.
    actions.redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    // Empty labels leave Undo and Redo disabled with their plain captions until the project's
    // history names a step.
    nameUndoActions(actions, QString(), QString());
    return actions;
}

// An empty label means nothing to undo or redo: the action is disabled and its text carries no
// step name. With undoLabel "Add Folder Photos", the menu shows "&Undo Add Folder Photos" and the
// tooltip shows "Undo Add Folder Photos".
void nameUndoActions(const MainActions& actions, const QString& undoLabel, const QString& redoLabel)
{
    actions.undo->setText(undoLabel.isEmpty() ? QStringLiteral("&Undo")
                                              : QStringLiteral("&Undo ") + undoLabel);
    actions.redo->setText(redoLabel.isEmpty() ? QStringLiteral("&Redo")
                                              : QStringLiteral("&Redo ") + redoLabel);
    actions.undo->setEnabled(!undoLabel.isEmpty());
    actions.redo->setEnabled(!redoLabel.isEmpty());
    // The toolbar buttons say what they would do when the mouse rests on them.
    actions.undo->setToolTip(undoLabel.isEmpty() ? QStringLiteral("Nothing to undo")
                                                 : QStringLiteral("Undo ") + undoLabel);
    actions.redo->setToolTip(redoLabel.isEmpty() ? QStringLiteral("Nothing to redo")
                                                 : QStringLiteral("Redo ") + redoLabel);
}

// Builds the six menus from the local table, so createMainActions must have filled every member
// they name. MainWindow::connectHistory finds the Edit menu by its object name Edit1 to hook
// aboutToShow.
void addMainMenus(QMainWindow& window, const MainActions& actions)
{
    QMenuBar* bar = window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    using M = MainActions;
    const MenuRow menus[] = {
        {"Project1",
         "&Project",
         {&M::newProject, kSeparator, &M::openProject, &M::saveProject, &M::saveProjectAs,
          kSeparator, &M::exit}},
        {"Edit1", "&Edit", {&M::undo, &M::redo}},
        {"Images1",
         "&Images",
         {&M::addImages, &M::addFolder, kSeparator, &M::changeImageFile, &M::deleteSelectedImage,
          &M::removeAllImages, kSeparator, &M::moveToNextPosition, &M::moveToPreviousPosition,
          kSeparator, &M::reloadAllImages, kSeparator, &M::previewImageFullScreen,
          &M::sceneProperties}},
        {"Options1",
         "&Options",
         {&M::generalOptions, &M::splashScreenOptions, &M::backgroundOptions, &M::musicOptions,
          &M::transitionOptions, kSeparator, &M::options}},
        {"Build1",
         "&Build",
         {&M::previewScreenSaver, kSeparator, &M::customizeSettingWindow,
          &M::customizePreviewMonitor, kSeparator, &M::buildingWizard}},
        {"Help1",
         "&Help",
         {&M::helpContents, &M::tipOfTheDay, kSeparator, &M::visitWebsite, &M::getUpdates,
          &M::technicalSupport, kSeparator, &M::about}},
    };
    for (const MenuRow& m : menus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromUtf8(m.name));
        // The menu adds the shared action itself, so it shares enabled state and shortcut with the
        // toolbar.
        for (Member entry : m.entries) {
            if (entry)
                menu->addAction(actions.*entry);
            else
                menu->addSeparator();
        }
    }
}

// Adds a fixed, non-floating toolbar with text under 32 by 32 icons. Its buttons are the menus'
// own actions, so either place runs the same command.
void addMainToolBar(QMainWindow& window, const MainActions& actions)
{
    QToolBar* tb = window.addToolBar(QStringLiteral("CoolBar1"));
    tb->setObjectName(QStringLiteral("ToolBar1"));
    tb->setMovable(false);
    tb->setFloatable(false);
    tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tb->setIconSize(QSize(32, 32));
    QStyle* st = window.style();
    struct Button {
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
        QAction* action;
        // Puts a separator before the button. This splits the bar into groups:
        // add/delete/properties, undo/redo, options, and preview/building.
        bool separatorBefore;
    };
    const Button buttons[] = {
        {"AddToolButton", "&Add Image", QStyle::SP_FileDialogNewFolder, actions.addImages, false},
        {"DeleteToolButton", "&Delete", QStyle::SP_TrashIcon, actions.deleteSelectedImage, false},
        {"PropertiesToolButton", "&Properties", QStyle::SP_FileDialogDetailedView,
         actions.sceneProperties, false},
        {"UndoToolButton", "&Undo", QStyle::SP_ArrowBack, actions.undo, true},
        {"RedoToolButton", "&Redo", QStyle::SP_ArrowForward, actions.redo, false},
        {"OptionToolButton", "Op&tions", QStyle::SP_FileDialogListView, actions.options, true},
        {"PreviewToolButton", "Pre&view", QStyle::SP_MediaPlay, actions.previewScreenSaver, true},
        {"BuildingToolButton", "&Building", QStyle::SP_ComputerIcon, actions.buildingWizard, false},
    };
    for (const Button& b : buttons) {
        if (b.separatorBefore)
            tb->addSeparator();
        // Every button shows a 32 x 32 icon, also where the style only has a smaller one.
        const QPixmap pixmap = st->standardIcon(b.icon).pixmap(QSize(32, 32));
        // A pixmap of another size is scaled to fit 32 by 32 with its aspect ratio kept, so a
        // non-square one ends up shorter than 32 on one side.
        b.action->setIcon(
            QIcon(pixmap.size() == QSize(32, 32)
                      ? pixmap
                      : pixmap.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        // The button's caption is the action's icon text; the menus keep the long caption.
        b.action->setIconText(QString::fromUtf8(b.caption));
        tb->addAction(b.action);
        // widgetForAction gives the button made for this action, or null, hence the check before
        // naming it.
        if (QWidget* button = tb->widgetForAction(b.action))
            button->setObjectName(QString::fromUtf8(b.name));
    }
}

namespace
{

// One popup entry: its object name, its caption, the shared action it forwards to, and whether a
// separator comes first.
struct PopupRow {
    const char* name;
    const char* caption;
    Member action;
    bool separatorBefore;
    bool needsScene; // shown only while a scene is selected
};

// These captions are the popup's own text and are kept apart from the menu bar captions of the
// same actions.
const PopupRow kPopup[] = {
    {"AddNewImage2", "&Add New Image", &MainActions::addImages, false, false},
    {"ChangeImageFile2", "&Change Image File", &MainActions::changeImageFile, true, true},
    {"DeleteSelectedImage2", "&Delete Selected Image", &MainActions::deleteSelectedImage, false,
     true},
    {"RemoveAll1", "&Remove All", &MainActions::removeAllImages, false, false},
    {"MoveToTheNextPosition2", "Move To The Next Position", &MainActions::moveToNextPosition, true,
     true},
    {"MoveToThePreviousPosition2", "Move To The Previous Positon",
     &MainActions::moveToPreviousPosition, false, true},
    {"ReloadAllImages2", "Reload All Images", &MainActions::reloadAllImages, true, false},
    {"PreviewImageInFullScreen2", "Preview Image In &Full Screen",
     &MainActions::previewImageFullScreen, true, true},
    {"ImageProperties2", "Image &Properties...", &MainActions::sceneProperties, false, true},
    {"Options2", "Op&tions...", &MainActions::options, true, false},
};

} // namespace

QMenu* createScenePopupMenu(QWidget* parent, const MainActions& actions)
{
    // The popup is parented to parent, which owns and deletes it.
    auto* popup = new QMenu(parent);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    for (const PopupRow& row : kPopup) {
        if (row.separatorBefore)
            popup->addSeparator();
        QAction* shared = actions.*row.action;
        QAction* entry = popup->addAction(QString::fromUtf8(row.caption));
        entry->setObjectName(QString::fromUtf8(row.name));
        // The entry shows the shared command's shortcut; the menu bar's action owns it.
        entry->setShortcut(shared->shortcut());
        // WidgetShortcut makes the copied key act only while the popup has focus. Elsewhere the
        // key does not clash with the menu bar action that holds the same shortcut.
        entry->setShortcutContext(Qt::WidgetShortcut);
        entry->setShortcutVisibleInContextMenu(true);
        // Kept as a dynamic property so showSceneEntries can find the scene-dependent entries
        // later.
        entry->setProperty("needsScene", row.needsScene);
        // The first connection makes triggering the entry trigger the shared action. The second
        // copies each later change of the shared action's enabled state onto the entry.
        QObject::connect(entry, &QAction::triggered, shared, &QAction::trigger);
        QObject::connect(shared, &QAction::enabledChanged, entry, &QAction::setEnabled);
    }
    return popup;
}

// Entries without the needsScene property read false and keep their visibility; the others show
// exactly while a scene is selected.
void showSceneEntries(QMenu& popup, bool sceneSelected)
{
    for (QAction* a : popup.actions()) {
        if (a->property("needsScene").toBool())
            a->setVisible(sceneSelected);
    }
}

} // namespace gf
