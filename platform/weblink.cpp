/*
 * Lets an address reach the desktop only when the engine's isWebAddress rule and Qt's strict parse
 * with a non-empty host both accept it. isWebAddress and openWebAddress share that test, and a
 * refused address gets an information message instead of being opened.
 */
#include "platform/weblink.h"

#include "engine/webaddress.h"
#include "platform/prompts.h"
#include "platform/shell.h"

#include <QUrl>

namespace gf
{

namespace
{
// The engine's rule (what every player opens), then Qt's strict parse for the desktop.
QUrl webUrl(const QString& text)
{
    if (!gf::isWebAddress(text.toStdString()))
        return QUrl();
    // Qt parses the trimmed text, so blanks around an address do not make it invalid here.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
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
