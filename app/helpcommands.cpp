#include "app/mainwindow.h"

#include "platform/folders.h"
#include "platform/shell.h"

#include <QUrl>

namespace gf
{

namespace
{
const char* const kHomePage = "https://glimmerfold.example.org/";
const char* const kDownloadPage = "https://glimmerfold.example.org/download/";
const char* const kSupportMail = "mailto:support@glimmerfold.example.org";
} // namespace

void MainWindow::showHelpContents()
{
    // Nothing is reported when there is no help file or nothing to open it with.
    shell().openUrl(QUrl::fromLocalFile(folders().program + QStringLiteral("help.chm")));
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
