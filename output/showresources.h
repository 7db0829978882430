#pragma once

#include "output/programresources.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <vector>

namespace gf
{

// What Windows shows of a built screen saver or installer: its name (the screen-saver list
// takes string 1, Explorer and the installed-programs list the version resource), who made it,
// what it is, when it was built, and its picture as an icon.
struct ShowIdentity {
    QString name;        // the show's name: product name and string 1
    QString company;     // company name
    QString author;      // the copyright's holder when there is no company
    QString description; // file description: "Harbour Lights screen saver"
    QString fileName;    // original file name: "Harbour Lights.scr"
    QDateTime built;     // the version: year.month.day.hour*100+minute
    QImage picture;      // made into the icon (cut square); a drawn one when null
};

// The version resource (VS_VERSIONINFO with English, Unicode strings), string table block 1
// (string 1 is the name), and the icon (group 1 of PNG images of 256, 48, 32 and 16 pixels,
// icons 1 to 4).
std::vector<ProgramResource> showResources(const ShowIdentity& identity);

// "2026.12.14.1530": the version of a build at `built`.
QString buildVersionText(const QDateTime& built);

} // namespace gf
