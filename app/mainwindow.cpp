#include "app/mainwindow.h"

#include "app/confirmsavedialog.h"
#include "app/progresswindow.h"
#include "app/startupstate.h"
#include "app/windowsizerule.h"
#include "glimmerfold/version.h"
#include "platform/commandguard.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "project/project.h"
#include "project/scenelist.h"
#include "properties/propertieswindows.h"
#include "scenes/scenelistview.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace gf
{

MainWindow::MainWindow(Project& project, const QString& commandLinePath, QWidget* parent)
    : QMainWindow(parent), m_project(project), m_commandLinePath(commandLinePath)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kDisplayName));
    setWindowIcon(applicationIcon());
    // No maximise box: with CustomizeWindowHint the flags are taken as they are, and on X11 Qt
    // sends them as Motif hints without the maximise function. A window manager that ignores
    // those may still maximise the window; changeEvent undoes that.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Dropped files are taken by the scene list's window.
    setAcceptDrops(true);

    // Count the start; the first one registers the project file type.
    if (countStart())
        registerProjectFileType(QCoreApplication::applicationFilePath());

    createListView();
    m_actions = createMainActions(this);
    addMainMenus(*this, m_actions);
    addMainToolBar(*this, m_actions);
    m_popup = createScenePopupMenu(this, m_actions);
    connectActions();
    connectHistory();
    createStatusBar();
    m_progress = new ProgressWindow(this);
    m_properties = std::make_unique<PropertiesWindows>(project, m_selection, this);
    m_properties->setTransitionOptionsAction(m_actions.transitionOptions);
    // Ctrl+Z and the redo keys also work while the properties dialog is the active window.
    m_properties->dialog().addActions({m_actions.undo, m_actions.redo});
    m_sceneWindows = m_properties.get();

    resize(672, 534);
}

MainWindow::~MainWindow()
{
    // The list view and the properties dialog follow this window's selection: they go first,
    // while the selection is still there.
    m_properties.reset();
    delete takeCentralWidget();
}

SceneList& MainWindow::scenes()
{
    return m_project.scenes();
}

void MainWindow::setSceneWindows(SceneWindows* windows)
{
    m_sceneWindows = windows ? windows : m_properties.get();
}

void MainWindow::connectActions()
{
    const MainActions& a = m_actions;
    const std::pair<QAction*, void (MainWindow::*)()> commands[] = {
        {a.newProject, &MainWindow::newProject},
        {a.openProject, &MainWindow::openProject},
        {a.saveProject, &MainWindow::saveProject},
        {a.saveProjectAs, &MainWindow::saveProjectAs},
        {a.undo, &MainWindow::undo},
        {a.redo, &MainWindow::redo},
        {a.addImages, &MainWindow::addImages},
        {a.addFolder, &MainWindow::addFolder},
        {a.changeImageFile, &MainWindow::changeImageFile},
        {a.deleteSelectedImage, &MainWindow::deleteSelectedImage},
        {a.removeAllImages, &MainWindow::removeAllImages},
        {a.moveToNextPosition, &MainWindow::moveToNextPosition},
        {a.moveToPreviousPosition, &MainWindow::moveToPreviousPosition},
        {a.reloadAllImages, &MainWindow::reloadAllImages},
        {a.previewImageFullScreen, &MainWindow::previewImageFullScreen},
        {a.sceneProperties, &MainWindow::showSceneProperties},
        {a.transitionOptions, &MainWindow::showTransitionOptions},
        {a.previewScreenSaver, &MainWindow::previewScreenSaver},
        {a.customizeSettingWindow, &MainWindow::customizeSettingWindow},
        {a.customizePreviewMonitor, &MainWindow::customizePreviewMonitor},
        {a.buildingWizard, &MainWindow::showBuildingWizard},
        {a.helpContents, &MainWindow::showHelpContents},
        {a.tipOfTheDay, &MainWindow::showTipOfTheDay},
        {a.visitWebsite, &MainWindow::visitWebsite},
        {a.getUpdates, &MainWindow::getUpdates},
        {a.technicalSupport, &MainWindow::askTechnicalSupport},
        {a.about, &MainWindow::showAbout},
    };
    for (const auto& [action, command] : commands) {
        connect(action, &QAction::triggered, this,
                [this, command = command]() { runCommand([&]() { (this->*command)(); }); });
    }
    const std::pair<QAction*, OptionsPage> pages[] = {
        {a.generalOptions, OptionsPage::General},
        {a.splashScreenOptions, OptionsPage::SplashScreen},
        {a.backgroundOptions, OptionsPage::Background},
        {a.musicOptions, OptionsPage::Music},
        {a.options, OptionsPage::General},
    };
    for (const auto& [action, page] : pages) {
        connect(action, &QAction::triggered, this,
                [this, page = page]() { runCommand([&]() { showOptions(page); }); });
    }
    connect(a.exit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::createListView()
{
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollBox->setWidgetResizable(true);
    m_scrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_listView = new SceneListView(m_project.scenes(), m_selection);
    m_listView->setFixedHeight(513);
    connect(m_listView, &SceneListView::userSelected, this,
            [this]() { runCommand([this]() { followUserSelection(); }); });
    connect(m_listView, &SceneListView::doubleClicked, this,
            [this]() { runCommand([this]() { showSceneProperties(); }); });
    connect(m_listView, &SceneListView::contextMenuRequested, this, [this](const QPoint& at) {
        prepareScenePopupMenu();
        m_popup->popup(at);
    });
    connect(m_listView, &SceneListView::moveRequested, this, [this](int from, int to) {
        runCommand([&]() {
            moveScene(from, to);
            m_project.setModified();
        });
    });
    connect(m_listView, &SceneListView::cardToShow, this, [this](const QRect& r) {
        m_scrollBox->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 2,
                                   r.height() / 2 + 2);
    });
    m_scrollBox->setWidget(m_listView);
    setCentralWidget(m_scrollBox);
}

void MainWindow::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[3] = {125, 125, 50};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
}

void MainWindow::setStatusPanel(int index, const QString& text)
{
    if (index >= 0 && index < 3)
        m_panels[index]->setText(text);
}

QString MainWindow::statusPanel(int index) const
{
    return index >= 0 && index < 3 ? m_panels[index]->text() : QString();
}

void MainWindow::activated()
{
    // The flag goes first: loading the project lets events through, and an activation among
    // them must not open it a second time.
    const bool first = std::exchange(m_firstActivation, false);
    if (first && !m_commandLinePath.isEmpty())
        openProjectByPath(m_commandLinePath, false);
    runCommand([this]() { refreshStatusBar(); });
    if (first && showTipAtStart())
        runCommand([this]() { showTipOfTheDay(); });
}

void MainWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The window has no maximised state (its size follows the size rule); a maximise the
    // window manager did anyway is taken back once it is done.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        QTimer::singleShot(0, this, [this]() {
            if (windowState() & Qt::WindowMaximized)
                setWindowState(windowState() & ~Qt::WindowMaximized);
        });
    }
}

bool MainWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        activated();
    } else if (e->type() == QEvent::Show && m_firstActivation) {
        // Without a window manager a window may never be activated; the first showing
        // counts as the first activation then.
        QTimer::singleShot(0, this, [this]() {
            if (m_firstActivation)
                activated();
        });
    }
    return QMainWindow::event(e);
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

bool MainWindow::applySizeRule(int& width, int& height)
{
    const QSize screen = screenSize();
    WindowSizeResult r =
        windowSizeRule(width, height, screen.width(), screen.height(), m_project.scenes().count());
    if (r.columns >= 1) {
        m_columns = r.columns;
        if (m_listView)
            m_listView->setFixedHeight(r.listHeight);
    }
    if (!r.accepted)
        return false;
    m_rows = r.rows;
    width = r.width;
    height = r.height;
    return true;
}

void MainWindow::updateListHeight()
{
    if (m_listView)
        m_listView->setFixedHeight(sceneListHeight(m_columns, m_rows, m_project.scenes().count()));
}

void MainWindow::showListFromTop()
{
    m_scrollBox->verticalScrollBar()->setValue(0);
    m_scrollBox->horizontalScrollBar()->setValue(0);
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (m_applyingSize)
        return;
    if (m_initialSize) {
        // The size set at creation stands as it is.
        m_initialSize = false;
        return;
    }
    // The rule speaks of the outer size, frame included.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    int w = e->size().width() + frameExtra.width();
    int h = e->size().height() + frameExtra.height();
    QSize target = e->oldSize().isValid() ? e->oldSize() : e->size();
    if (applySizeRule(w, h))
        target = QSize(w, h) - frameExtra;
    if (target != e->size()) {
        m_applyingSize = true;
        resize(target);
        m_applyingSize = false;
    }
}

bool MainWindow::askToSave()
{
    if (!m_project.isModified())
        return true;
    switch (ConfirmSaveDialog::ask()) {
    case Prompts::Yes:
        saveProject();
        return true;
    case Prompts::No:
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window stays open unless the prompt lets it close; a save that fails shows its error
    // and keeps the unsaved project on screen.
    event->ignore();
    // A close that arrives while pictures load (the progress window lets events through)
    // waits until the list is complete, so the question is never asked about half a project.
    if (deferWhileLoading([this]() { close(); }))
        return;
    bool mayClose = false;
    runCommand([&]() { mayClose = askToSave(); });
    if (mayClose)
        event->accept();
}

} // namespace gf
