/*
 * Writes text into the two kinds of value a desktop entry holds, and tells an installed program
 * from one in a build tree by looking for the files the installation leaves beside it.
 */
#include "platform/desktopentry.h"

#include "glimmerfold/installdirs.h"

#include <QDir>
#include <QFileInfo>

namespace gf
{

QString desktopExecArgument(const QString& argument)
{
    QString quoted;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // The order matters: the Exec quoting escapes first, then every backslash is doubled as the
    // entry's string escaping, so a"b becomes "a\"b" and then "a\\"b".
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

QString desktopStringValue(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    v.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    v.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return v;
}

bool isInstalledProgram(const QString& programPath)
{
    const QString data = QFileInfo(programPath).absolutePath() + QLatin1Char('/') +
                         QLatin1String(kDataFromProgram) + QLatin1Char('/');
    return QFileInfo::exists(data + QLatin1String(kDesktopEntryFile)) &&
           QFileInfo::exists(data + QLatin1String(kMimePackageFile));
}

} // namespace gf
