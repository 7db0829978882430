#include "app/mainwindow.h"

#include "platform/error.h"
#include "platform/prompts.h"
#include "project/project.h"
#include "project/scenelist.h"
#include "scenes/scenelistview.h"
#include "scenes/scenetexts.h"

#include <QFileInfo>

namespace gf
{

namespace
{

const QString kProjectFilter = QStringLiteral("Screensaver Project(*.sca)|*.sca");
const QString kProjectExtension = QStringLiteral(".sca");

// The extension of the file name, from its last dot ("" when it has none), compared letter
// for letter.
bool hasProjectExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot) == kProjectExtension;
}

} // namespace

void MainWindow::newProject()
{
    if (!askToSave())
        return;
    m_sceneWindows->hideProperties();
    m_listView->setSelectedIndex(-1);
    m_project.startNew();
    scenesChanged();
    showListFromTop();
    refreshStatusBar();
}

void MainWindow::openProject()
{
    if (!askToSave())
        return;
    Prompts::FileDialog d;
    d.title = QStringLiteral("Open Screensaver Project");
    d.filter = kProjectFilter;
    d.mustExist = true;
    const QStringList files = prompts().openFiles(d);
    if (files.isEmpty())
        return;
    openProjectFile(files.first());
}

void MainWindow::openProjectByPath(const QString& path, bool prompt)
{
    // Called from the first activation and from another start of the tool: an error is shown
    // here, so that it cannot come back with every activation of the window.
    if (deferWhileLoading([this, path, prompt]() { openProjectByPath(path, prompt); }))
        return;
    try {
        if (prompt && !askToSave())
            return;
        if (path.isEmpty())
            return;
        if (!hasProjectExtension(path)) {
            showInformation(QStringLiteral("Wrong screen saver project file!"));
            return;
        }
        openProjectFile(path);
    } catch (const Error& e) {
        showError(e.text());
    }
}

void MainWindow::openProjectFile(const QString& path)
{
    SceneBatch building(*this);
    // Nothing changes when the file cannot be read.
    m_project.open(path);
    m_sceneWindows->hideProperties();
    scenesChanged();
    const bool missing = loadScenesFromStore(scenetext::LoadingCaption);
    scenesChanged();
    showListFromTop();
    refreshStatusBar();
    if (missing)
        showInformation(scenetext::missingPictures());
}

void MainWindow::saveProject()
{
    if (m_project.path().isEmpty()) {
        saveProjectAs();
        return;
    }
    saveProjectTo(m_project.path());
}

void MainWindow::saveProjectAs()
{
    Prompts::FileDialog d;
    d.title = QStringLiteral("Save Project As...");
    d.filter = kProjectFilter;
    d.mustExist = false;
    d.confirmOverwrite = true;
    QString name = prompts().saveFile(d);
    if (name.isEmpty())
        return;
    if (!hasProjectExtension(name))
        name += kProjectExtension;
    saveProjectTo(name);
}

void MainWindow::saveProjectTo(const QString& path)
{
    m_project.saveTo(path);
}

} // namespace gf
