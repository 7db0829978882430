#pragma once

#include <QString>
#include <QTextStream>

namespace gf
{

class ContainerReader;
class PlayerProject;

// --list of the tool's preview player, which carries no project (trailer 0).
void listBarePlayer(const ContainerReader& reader, const QString& workingProjectFile,
                    QTextStream& out);

// --list: the player program, every embedded file (role, type, size, offset), the project
// INI's length and the trailer, in file order.
void listPlayerFile(PlayerProject& project, QTextStream& out);

// --extract DIR: writes the embedded project INI as "project.ini" and every embedded file
// under a name that tells its role ("scene0-picture.jpg", "music1.mp3", ...) into DIR,
// creating it. Returns the number of files written. Throws gf::Error.
int extractPlayerFile(PlayerProject& project, const QString& folder, QTextStream& out);

} // namespace gf
