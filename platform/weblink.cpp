#include "platform/weblink.h"

#include "platform/prompts.h"
#include "platform/shell.h"

#include <QUrl>

namespace gf
{

namespace
{
QUrl webUrl(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    return url;
}
} // namespace

bool isWebAddress(const QString& text)
{
    return !webUrl(text).isEmpty();
}

bool openWebAddress(const QString& text)
{
    const QUrl url = webUrl(text);
    if (url.isEmpty()) {
        showInformation(QStringLiteral("Only web pages can be opened here: \"%1\" is not an "
                                       "address that starts with http:// or https://.")
                            .arg(text.trimmed()));
        return false;
    }
    shell().openUrl(url);
    return true;
}

} // namespace gf
