/*
 * Builds the form's menu bar, the scene list's context menu and the toolbar from constant tables,
 * one row per item. Each row holds the item's component name, caption, shortcut, the TForm1
 * handler to call, and whether a separator comes before it. addRow turns one row into a QAction
 * wired to that handler; createMenus feeds five tables into the menu bar and one more into
 * PopupMenu1. PopupMenu1Popup finds the popup's entries by the objectNames createMenus gave them,
 * so it only works after createMenus has run.
 */
#include "app/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace gf
{

namespace
{

// One table entry. An empty shortcut string means no shortcut; separatorBefore draws a separator
// line above the item.
struct MenuRow {
    const char* name; // the item's component name
    const char* caption;
    const char* shortcut;
    void (TForm1::*handler)();
    bool separatorBefore;
};

// Appends one row to the menu and returns its action so callers can adjust it. For example,
// {"Load1", "&Open Project...", "Ctrl+O", ..., true} adds a separator, then an action named Load1
// with Ctrl+O; the & marks the mnemonic letter.
QAction* addRow(TForm1* form, QMenu* menu, const MenuRow& row)
{
    if (row.separatorBefore)
        menu->addSeparator();
    QAction* a = menu->addAction(QString::fromUtf8(row.caption));
    a->setObjectName(QString::fromUtf8(row.name));
    // Both a null and an empty shortcut skip this, so the action keeps an empty key sequence.
    if (row.shortcut && *row.shortcut)
        a->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
    // The form is the receiver, so Qt drops the connection when the form is destroyed.
    QObject::connect(a, &QAction::triggered, form, row.handler);
    return a;
}

} // namespace

void TForm1::createMenus()
{
    // menuBar() creates the bar on its first call; the menus are added to it in table order.
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    const MenuRow project[] = {
        {"NewScreenSaverProject1", "&New Project", "Ctrl+N", &TForm1::NewScreenSaverProject1Click,
         false},
        {"Load1", "&Open Project...", "Ctrl+O", &TForm1::Load1Click, true},
        {"SaveCurrentScreenSaverProject1", "&Save Project", "Ctrl+S",
         &TForm1::SaveCurrentScreenSaverProject1Click, false},
        {"SaveScreenSaverProjectAs1", "Save Project As...", "",
         &TForm1::SaveScreenSaverProjectAs1Click, false},
        {"Exit1", "E&xit", "Alt+F4", &TForm1::Exit1Click, true},
    };
    // The Image Properties row calls ListView1DblClick, the same handler the toolbar's Properties
    // button uses.
    const MenuRow images[] = {
        {"AddNewImage1", "&Add New Image", "Ctrl+A", &TForm1::AddNewImage1Click, false},
        {"ChangeImageFile1", "&Change Image File", "", &TForm1::ChangeImageFile1Click, true},
        {"DeleteSelectedImage1", "&Delete Seleted Image", "Del", &TForm1::DeleteSelectedImage1Click,
         false},
        {"RemoveAll2", "&Remove All", "", &TForm1::RemoveAll2Click, false},
        {"MoveToTheNextPosition1", "Move To The Next Position", "",
         &TForm1::MoveToTheNextPosition1Click, true},
        {"MoveToThePreviousPosition1", "Move To The Previous Position", "",
         &TForm1::MoveToThePreviousPosition1Click, false},
        {"ReloadAllImages1", "Reload All Images", "", &TForm1::ReloadAllImages1Click, true},
        {"PreviewImageInFullScreen1", "Preview Image In &Full Screen", "Ctrl+F",
         &TForm1::PreviewImageInFullScreen1Click, true},
        {"ImageProperties1", "Image &Properties...", "Ctrl+P", &TForm1::ListView1DblClick, false},
    };
    const MenuRow options[] = {
        {"General1", "General", "", &TForm1::General1Click, false},
        {"SplashScreen1", "Splash Screen", "", &TForm1::SplashScreen1Click, false},
        {"Background1", "Screen Background", "", &TForm1::Background1Click, false},
        {"Musics1", "Background Music", "", &TForm1::Musics1Click, false},
        {"ransitionEffects1", "Transition Effects", "", &TForm1::ransitionEffects1Click, false},
        {"OptionsMenu", "Op&tions...", "Ctrl+T", &TForm1::OptionsMenuClick, true},
    };
    const MenuRow build[] = {
        {"PreviewScreenSaver1", "Pre&view Screen Saver", "Ctrl+V",
         &TForm1::PreviewScreenSaver1Click, false},
        {"CustomizeSettingWindow1", "Customize Setting &Dialog", "",
         &TForm1::CustomizeSettingWindow1Click, true},
        {"CustomizePreviewMonitor1", "Customize Preview &Monitor", "",
         &TForm1::CustomizePreviewMonitor1Click, false},
        {"ScreenSaverBuildingWizard1", "Screen Saver &Building Wizard...", "Ctrl+B",
         &TForm1::ScreenSaverBuildingWizard1Click, true},
    };
    const MenuRow help[] = {
        {"Contents1", "&Contents", "F1", &TForm1::Contents1Click, false},
        {"ipoftheDay1", "Tip of the Day", "", &TForm1::ipoftheDay1Click, false},
        {"VisitOurWebsite1", "&Visit Our Website", "", &TForm1::VisitOurWebsite1Click, true},
        {"GetFreeUpdates1", "&Get Updates", "", &TForm1::GetFreeUpdates1Click, false},
        {"echnicalsupport1", "&Technical support", "", &TForm1::echnicalsupport1Click, false},
        {"About1", "&About...", "", &TForm1::About1Click, true},
    };

    struct Menu {
        const char* name;
        const char* caption;
        const MenuRow* rows;
        int count;
    };
    // The bar shows the menus in this order. Each count comes from std::size of its table, so
    // adding a row to a table needs no other change.
    const Menu menus[] = {
        {"Project1", "&Project", project, int(std::size(project))},
        {"Images1", "&Images", images, int(std::size(images))},
        {"Options1", "&Options", options, int(std::size(options))},
        {"Build1", "&Build", build, int(std::size(build))},
        {"Help1", "&Help", help, int(std::size(help))},
    };
    for (const Menu& m : menus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromUtf8(m.name));
        for (int i = 0; i < m.count; ++i)
            addRow(this, menu, m.rows[i]);
    }

    // The scene list's context menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The popup uses the same handlers as the Images menu, plus Options. Its component names are
    // the keys PopupMenu1Popup looks up, so renaming one here means changing that list too.
    const MenuRow popup[] = {
        {"AddNewImage2", "&Add New Image", "Ctrl+A", &TForm1::AddNewImage1Click, false},
        {"ChangeImageFile2", "&Change Image File", "", &TForm1::ChangeImageFile1Click, true},
        {"DeleteSelectedImage2", "&Delete Selected Image", "Del",
         &TForm1::DeleteSelectedImage1Click, false},
        {"RemoveAll1", "&Remove All", "", &TForm1::RemoveAll2Click, false},
        {"MoveToTheNextPosition2", "Move To The Next Position", "",
         &TForm1::MoveToTheNextPosition1Click, true},
        {"MoveToThePreviousPosition2", "Move To The Previous Positon", "",
         &TForm1::MoveToThePreviousPosition1Click, false},
        {"ReloadAllImages2", "Reload All Images", "", &TForm1::ReloadAllImages1Click, true},
        {"PreviewImageInFullScreen2", "Preview Image In &Full Screen", "Ctrl+F",
         &TForm1::PreviewImageInFullScreen1Click, true},
        {"ImageProperties2", "Image &Properties...", "Ctrl+P", &TForm1::ListView1DblClick, false},
        {"Options2", "Op&tions...", "Ctrl+T", &TForm1::OptionsMenuClick, true},
    };
    for (const MenuRow& row : popup) {
        QAction* a = addRow(this, PopupMenu1, row);
        // The menu bar owns the shortcuts; the context menu only shows them.
        a->setShortcutVisibleInContextMenu(true);
        // The shortcut fires only while the popup widget itself has focus, so in the rest of the
        // window only the menu bar's matching actions respond to those keys.
        a->setShortcutContext(Qt::WidgetShortcut);
    }
}

// Shows or hides the six entries that act on the selected scene. Add New Image, Remove All, Reload
// All Images and Options stay visible in both cases.
void TForm1::PopupMenu1Popup(bool sceneSelected)
{
    static const char* const sceneEntries[] = {
        "ChangeImageFile2",           "DeleteSelectedImage2",      "MoveToTheNextPosition2",
        "MoveToThePreviousPosition2", "PreviewImageInFullScreen2", "ImageProperties2",
    };
    for (const char* name : sceneEntries) {
        // A name with no matching child is skipped silently, and that entry stays visible whatever
        // the selection.
        if (QAction* a = PopupMenu1->findChild<QAction*>(QString::fromUtf8(name)))
            a->setVisible(sceneSelected);
    }
}

void TForm1::createToolBar()
{
    // The toolbar is fixed in place: it can be neither moved nor floated, and each button shows
    // its text under a 32 x 32 icon.
    QToolBar* tb = addToolBar(QStringLiteral("CoolBar1"));
    tb->setObjectName(QStringLiteral("ToolBar1"));
    tb->setMovable(false);
    tb->setFloatable(false);
    tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tb->setIconSize(QSize(32, 32));
    // Icons come from the current style's standard pixmaps, so their look follows the active
    // style.
    QStyle* st = style();
    struct Button {
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
        void (TForm1::*handler)();
        bool separatorBefore;
    };
    const Button buttons[] = {
        {"AddToolButton", "&Add Image", QStyle::SP_FileDialogNewFolder, &TForm1::AddNewImage1Click,
         false},
        {"DeleteToolButton", "&Delete", QStyle::SP_TrashIcon, &TForm1::DeleteSelectedImage1Click,
         false},
        {"PropertiesToolButton", "&Properties", QStyle::SP_FileDialogDetailedView,
         &TForm1::ListView1DblClick, false},
        {"OptionToolButton", "Op&tions", QStyle::SP_FileDialogListView,
         &TForm1::OptionToolButtonClick, true},
        {"PreviewToolButton", "Pre&view", QStyle::SP_MediaPlay, &TForm1::PreviewScreenSaver1Click,
         true},
        {"BuildingToolButton", "&Building", QStyle::SP_ComputerIcon,
         &TForm1::ScreenSaverBuildingWizard1Click, false},
    };
    for (const Button& b : buttons) {
        if (b.separatorBefore)
            tb->addSeparator();
        // Every button shows a 32 x 32 icon, also where the style only has a smaller one.
        const QPixmap pixmap = st->standardIcon(b.icon).pixmap(QSize(32, 32));
        // pixmap(QSize(32, 32)) can come back smaller than asked. A 16 x 16 pixmap is scaled up to
        // 32 x 32; a 16 x 12 one becomes 32 x 24, keeping its proportions.
        const QIcon icon(pixmap.size() == QSize(32, 32) ? pixmap
                                                        : pixmap.scaled(32, 32, Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation));
        QAction* a = tb->addAction(icon, QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromUtf8(b.name));
        // Toolbar buttons have no shortcuts; their keys come from the menu bar's actions.
        connect(a, &QAction::triggered, this, b.handler);
    }
}

// The Options toolbar button does exactly what the Options... menu item does.
void TForm1::OptionToolButtonClick()
{
    OptionsMenuClick();
}

} // namespace gf
