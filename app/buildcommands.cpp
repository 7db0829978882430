#include "app/mainwindow.h"

#include "output/buildingwizard.h"
#include "output/previewcustomizationdialog.h"
#include "output/settingcustomizationdialog.h"
#include "platform/prompts.h"
#include "project/projecthistory.h"
#include "project/scenelist.h"

namespace gf
{

// The settings window of the screen saver to be built: banner, names, readme text.
void MainWindow::customizeSettingWindow()
{
    const ProjectEdit edit(m_project, QStringLiteral("Customize Setting Dialog"));
    SettingCustomizationDialog dialog(m_project, this);
    dialog.exec();
}

// The picture of the screen saver in the small preview of the desktop's settings.
void MainWindow::customizePreviewMonitor()
{
    const ProjectEdit edit(m_project, QStringLiteral("Customize Preview Monitor"));
    PreviewCustomizationDialog dialog(m_project, this);
    dialog.exec();
}

// A slide show needs two pictures at least; with fewer there is nothing to build.
void MainWindow::showBuildingWizard()
{
    if (scenes().count() < 2) {
        showInformation(QStringLiteral("Please add at least 2 images in the list!"));
        return;
    }
    // The wizard writes the project's build settings (the system it builds for) as they change.
    const ProjectEdit edit(m_project, QStringLiteral("Change Build Settings"));
    BuildingWizard wizard(m_project, this);
    wizard.exec();
}

} // namespace gf
