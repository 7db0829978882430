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
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

namespace gf
{

namespace
{
// A browser that fails does so within this time of being asked.
constexpr qint64 kBrowserStartMs = 15000;
} // namespace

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
    // A browser that fails to start ends the opener at once with an error: say that too. (One
    // that ends much later was shown and closed by the user.)
    QElapsedTimer started;
    started.start();
    const bool opened = shell().openWatched(
        QUrl::fromLocalFile(index), [index, started](int code, const QString& errors) {
            if (code == 0 || started.elapsed() > kBrowserStartMs)
                return;
            const QString said = errors.trimmed();
            showError(QStringLiteral("The help manual %1 could not be opened: the web browser "
                                     "did not start%2. You can open it in a web browser.")
                          .arg(QDir::toNativeSeparators(index),
                               said.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(said)));
        });
    if (!opened)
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
