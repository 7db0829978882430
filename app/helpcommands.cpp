#include "app/mainwindow.h"

#include "app/modalrunner.h"
#include "app/startupstate.h"
#include "misc/aboutdialog.h"
#include "misc/tipform.h"
#include "misc/webaddresses.h"
#include "platform/folders.h"
#include "platform/prompts.h"
#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace gf
{

QString helpManualPath()
{
    return toolDataPath(QStringLiteral("help/index.html"));
}

QString tipsFilePath()
{
    return toolDataPath(QStringLiteral("tips.txt"));
}

void MainWindow::showHelpContents()
{
    // The manual's first page, in the desktop's browser.
    const QString index = helpManualPath();
    if (!QFileInfo::exists(index)) {
        showInformation(QStringLiteral("The help manual is not installed: %1 was not found.")
                            .arg(QDir::toNativeSeparators(index)));
        return;
    }
    // Without a desktop opener (no browser, no xdg-open) nothing would show: say where it is.
    if (!shell().openUrl(QUrl::fromLocalFile(index)))
        showInformation(QStringLiteral("The help manual could not be opened: this desktop has no "
                                       "program to show it. You can open %1 in a web browser.")
                            .arg(QDir::toNativeSeparators(index)));
}

void MainWindow::showTipOfTheDay()
{
    TipForm form(tipsFilePath(), runsIniPath(), this);
    runModal(form);
}

void MainWindow::showAbout()
{
    AboutDialog box(this);
    runModal(box);
}

void MainWindow::visitWebsite()
{
    shell().openUrl(QUrl(QString::fromLatin1(kHomePage)));
}

void MainWindow::getUpdates()
{
    shell().openUrl(QUrl(QString::fromLatin1(kDownloadPage)));
}

void MainWindow::askTechnicalSupport()
{
    shell().openUrl(QUrl(QString::fromLatin1(kSupportMail)));
}

} // namespace gf
