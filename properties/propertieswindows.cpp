#include "properties/propertieswindows.h"

#include "project/project.h"
#include "project/sceneselection.h"
#include "properties/fullscreenpreview.h"
#include "properties/propertiesdialog.h"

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
    if (m_owner && !m_dialog->isVisible()) {
        const QRect r = m_owner->frameGeometry();
        m_dialog->move(r.center() - QPoint(m_dialog->width() / 2, m_dialog->height() / 2));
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
    if (m_selection.index() < 0)
        return;
    showFullScreenPreview(m_project.store(), m_selection.index(), m_owner);
}

} // namespace gf
