#include "app/Unit1.h"

#include "app/AskDlg.h"
#include "app/globalval.h"
#include "app/startupstate.h"
#include "app/windowsizerule.h"
#include "platform/folders.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "project/projectkeys.h"
#include "project/workingproject.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace gf
{

TForm1::TForm1(const QString& commandLinePath, QWidget* parent)
    : QMainWindow(parent), m_commandLinePath(commandLinePath)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Glimmerfold 1.2"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::FormCreate()
{
    // Dropped files are taken by the scene list's window.
    setAcceptDrops(true);

    // Count the start; the first one registers the project file type.
    if (countStart())
        registerProjectFileType(QCoreApplication::applicationFilePath());

    // A fresh working project and a fresh project state.
    createFreshWorkingProject(workingProjectFile());
    m_store = std::make_unique<IniStore>(workingProjectFile());
    globals().readmeTextFile = chooseReadmeTextFile();
    globals().currentProjectPath.clear();
    setModified(false);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ListView1 = createListView1();
    ListView1->setFixedHeight(513);
    ScrollBox1->setWidget(ListView1);
    setCentralWidget(ScrollBox1);

    createMenus();
    createToolBar();
    createStatusBar();

    ThumbnailWork = QImage(120, 120, QImage::Format_RGB888);
    Bitmaps = loadCardBitmaps();

    resize(672, 534);
    m_firstActivation = true;
}

void TForm1::reopenStore()
{
    m_store = std::make_unique<IniStore>(workingProjectFile());
}

void TForm1::FormDestroy()
{
    ImageList1.clear();
    FileList.clear();
    m_store.reset();
    IniStore::removeFile(workingProjectFile());
    QFile::remove(previewScreenSaverFile());
}

void TForm1::createStatusBar()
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

void TForm1::setStatusPanel(int index, const QString& text)
{
    if (index >= 0 && index < 3)
        m_panels[index]->setText(text);
}

QString TForm1::statusPanel(int index) const
{
    return index >= 0 && index < 3 ? m_panels[index]->text() : QString();
}

void TForm1::FormActivate()
{
    // The flag goes first: loading the project lets events through, and an activation among
    // them must not open it a second time.
    const bool first = std::exchange(m_firstActivation, false);
    if (first && !m_commandLinePath.isEmpty())
        OpenProjectByPath(m_commandLinePath, false);
    RefreshStatusBar();
    if (first && showTipAtStart())
        ShowTipOfTheDay();
}

bool TForm1::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        FormActivate();
    } else if (e->type() == QEvent::Show && m_firstActivation) {
        // Without a window manager a window may never be activated; the first showing
        // counts as the first activation then.
        QTimer::singleShot(0, this, [this]() {
            if (m_firstActivation)
                FormActivate();
        });
    }
    return QMainWindow::event(e);
}

void TForm1::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TForm1::OpenProjectFromOtherInstance(const QString& path)
{
    OpenProjectByPath(path, true);
}

bool TForm1::FormCanResize(int& width, int& height)
{
    const QSize screen = screenSize();
    WindowSizeResult r =
        windowSizeRule(width, height, screen.width(), screen.height(), sceneCount());
    if (r.columns >= 1) {
        m_columns = r.columns;
        if (ListView1)
            ListView1->setFixedHeight(r.listHeight);
    }
    if (!r.accepted)
        return false;
    m_rows = r.rows;
    width = r.width;
    height = r.height;
    return true;
}

void TForm1::UpdateListHeight()
{
    if (ListView1)
        ListView1->setFixedHeight(sceneListHeight(m_columns, m_rows, sceneCount()));
}

void TForm1::resizeEvent(QResizeEvent* e)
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
    if (FormCanResize(w, h))
        target = QSize(w, h) - frameExtra;
    if (target != e->size()) {
        m_applyingSize = true;
        resize(target);
        m_applyingSize = false;
    }
}

bool TForm1::AskToSave()
{
    if (!globals().modified)
        return true;
    switch (TConfirmDlg::ask(this)) {
    case Prompts::Yes:
        SaveCurrentScreenSaverProject1Click();
        return true;
    case Prompts::No:
        return true;
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The window stays open unless the prompt lets it close; a save that fails throws past
    // the accept and keeps the unsaved project on screen.
    event->ignore();
    // A close that arrives while pictures load (the progress form lets events through) waits
    // until the list is complete, so the question is never asked about half a project.
    if (deferWhileLoading([this]() { close(); }))
        return;
    if (AskToSave())
        event->accept();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::ShowTipOfTheDay()
{
    // The tip of the day shows here once its window exists.
}

} // namespace gf
