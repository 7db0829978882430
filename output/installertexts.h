#pragma once

#include <QString>
#include <QStringList>

namespace gf
{

// The installer's title and message as the building wizard first offers them. The message
// lines are joined with nothing between them; each but the last ends in a blank, so they join
// into one sentence.
inline QString defaultInstallTitle()
{
    return QStringLiteral("Install Screen Saver");
}

inline QStringList defaultInstallMessageLines()
{
    return {QStringLiteral("Press OK to install this screen saver on your computer. "),
            QStringLiteral("Press Cancel if you do not want to install this screen "),
            QStringLiteral("saver.")};
}

} // namespace gf
