#include "app/Unit1.h"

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

void TForm1::Contents1Click()
{
    // Nothing is reported when there is no help file or nothing to open it with.
    shell().openUrl(QUrl::fromLocalFile(folders().program + QStringLiteral("help.chm")));
}

void TForm1::VisitOurWebsite1Click()
{
    shell().openUrl(QUrl(QString::fromLatin1(kHomePage)));
}

void TForm1::GetFreeUpdates1Click()
{
    shell().openUrl(QUrl(QString::fromLatin1(kDownloadPage)));
}

void TForm1::echnicalsupport1Click()
{
    shell().openUrl(QUrl(QString::fromLatin1(kSupportMail)));
}

} // namespace gf
