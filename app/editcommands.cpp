#include "app/mainwindow.h"

#include "project/project.h"
#include "project/projecthistory.h"
#include "project/scenelist.h"
#include "scenes/scenelistview.h"

#include <QAction>
#include <QMenu>

namespace gf
{

// Undo and Redo follow the project's history: their captions name the step, and a step taken
// back or done again reaches every window as any change does.
void MainWindow::connectHistory()
{
    ProjectHistory& history = m_project.history();
    auto rename = [this]() {
        ProjectHistory& h = m_project.history();
        nameUndoActions(m_actions, h.undoLabel(), h.redoLabel());
    };
    connect(&history, &ProjectHistory::changed, this, rename);
    connect(&history, &ProjectHistory::applied, this, [this]() { showUndoneOrRedone(); });
    // A change made outside any named command shows in the menu as a step of its own.
    if (auto* menu = findChild<QMenu*>(QStringLiteral("Edit1")))
        connect(menu, &QMenu::aboutToShow, this, [this]() { m_project.history().collectStrays(); });
    rename();
}

void MainWindow::undo()
{
    // Pictures loading into the list are not a step yet: Undo waits for them.
    if (m_sceneBatches > 0)
        return;
    m_project.history().undo();
}

void MainWindow::redo()
{
    if (m_sceneBatches > 0)
        return;
    m_project.history().redo();
}

void MainWindow::showUndoneOrRedone()
{
    const int count = scenes().count();
    if (m_selection.index() >= count)
        m_listView->setSelectedIndex(count - 1);
    scenesChanged();
    m_listView->update();
    if (count == 0)
        m_sceneWindows->hideProperties();
    else if (m_sceneWindows->propertiesVisible())
        m_sceneWindows->refreshProperties();
    refreshStatusBar();
}

} // namespace gf
