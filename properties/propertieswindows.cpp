/*
 * Implements the scene windows by passing each call on to one PropertiesDialog, made in the
 * constructor and owned here, and adds a modal full-screen preview. The dialog is moved beside the
 * owner only on its first show while hidden, so later shows keep wherever the user left it. The
 * full-screen preview reads the project's store at the selected index.
 */
#include "properties/propertieswindows.h"

#include "project/project.h"
#include "project/sceneselection.h"
#include "properties/dialogplacement.h"
#include "properties/fullscreenpreview.h"
#include "properties/propertiesdialog.h"

#include <QScreen>
#include <QWidget>

namespace gf
{

PropertiesWindows::PropertiesWindows(Project& project, SceneSelection& selection, QWidget* owner)
    : m_project(project), m_selection(selection), m_owner(owner),
      m_dialog(new PropertiesDialog(project, selection, owner))
{
}

PropertiesWindows::~PropertiesWindows()
{
    // m_dialog is a QPointer, so if the owner has already destroyed its child dialog the pointer
    // is null and this delete does nothing.
    delete m_dialog;
}

void PropertiesWindows::setTransitionOptionsAction(QAction* action)
{
    m_dialog->setTransitionOptionsAction(action);
}

bool PropertiesWindows::propertiesVisible() const
{
    return m_dialog->isVisible();
}

void PropertiesWindows::showProperties()
{
    // Beside the main window the first time; after that where the user last had it.
    if (m_owner && !m_placed && !m_dialog->isVisible()) {
        const QScreen* screen = m_owner->screen();
        // With no screen known, the owner's own frame serves as the free area.
        const QRect free = screen ? screen->availableGeometry() : m_owner->frameGeometry();
        m_dialog->move(
            dialogBesideWindow(m_owner->frameGeometry(), m_dialog->frameGeometry().size(), free));
        // Set once and never cleared, so hiding and showing again does not move the dialog back.
        m_placed = true;
    }
    m_dialog->show();
}

void PropertiesWindows::bringPropertiesForward()
{
    m_dialog->raise();
    m_dialog->activateWindow();
}

void PropertiesWindows::refreshProperties()
{
    m_dialog->refreshScene();
}

void PropertiesWindows::hideProperties()
{
    m_dialog->hide();
}

void PropertiesWindows::previewFullScreen()
{
    // A negative index means no scene is selected, and nothing is shown.
    if (m_selection.index() < 0)
        return;
    showFullScreenPreview(m_project.store(), m_selection.index(), m_owner);
}

} // namespace gf
