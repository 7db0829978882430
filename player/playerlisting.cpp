/*
 * Prints the --list report and carries out --extract for a player file, through its PlayerProject
 * and ContainerReader. A player with no embedded project is listed by listBarePlayer(). Otherwise
 * listPlayerFile() prints a table of offset, size, role and type, with the player program first
 * and the project INI last. extractPlayerFile() copies the INI and each piece out of the container
 * into a folder, printing each path as it is written.
 */
#include "player/playerlisting.h"

#include "platform/error.h"
#include "player/playerproject.h"

#include <QDir>

namespace gf
{

namespace
{
QString number(std::int64_t v, int width)
{
    // Pads on the left to `width` characters so the columns line up; a longer number is not cut.
    return QString::number(v).rightJustified(width);
}
} // namespace

void listBarePlayer(const ContainerReader& r, const QString& workingProjectFile, QTextStream& out)
{
    out << "File: " << r.path() << "\n";
    out << "Player program: offset 0, size " << r.playerLength({}) << "\n";
    out << "Trailer: 0 (no project embedded: shows the working project file " << workingProjectFile
        << ")\n";
}

void listPlayerFile(PlayerProject& project, QTextStream& out)
{
    const ContainerReader& r = project.reader();
    // A player with no embedded project gets the short report, which names the working project
    // file it would show.
    if (!project.embedded()) {
        listBarePlayer(r, project.settingsFile(), out);
        return;
    }
    out << "File: " << r.path() << "\n";
    const auto& pieces = project.pieces();
    out << QStringLiteral("%1  %2  %3  %4\n")
               .arg(QStringLiteral("Offset").rightJustified(12),
                    QStringLiteral("Size").rightJustified(12),
                    QStringLiteral("Role").leftJustified(20), QStringLiteral("Type"));
    out << QStringLiteral("%1  %2  %3  %4\n")
               .arg(number(0, 12), number(r.playerLength(pieces), 12),
                    QStringLiteral("player program").leftJustified(20), QString());
    for (const ContainerPiece& p : pieces) {
        out << QStringLiteral("%1  %2  %3  %4\n")
                   .arg(number(p.offset, 12), number(p.size, 12),
                        pieceLabel(p.role, p.index).leftJustified(20), p.type);
    }
    out << QStringLiteral("%1  %2  %3\n")
               .arg(number(r.iniOffset(), 12), number(r.iniLength(), 12),
                    QStringLiteral("project INI"));
    out << "INI length: " << r.iniLength() << "\n";
    out << "Trailer: " << r.trailer() << "\n";
}

int extractPlayerFile(PlayerProject& project, const QString& folder, QTextStream& out)
{
    if (!project.embedded())
        throw Error(QStringLiteral("%1 carries no project: it is the tool's preview player.")
                        .arg(project.reader().path()));
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // throws.
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Cannot create folder %1").arg(folder));
    const QDir dir(folder);
    ContainerReader& r = project.reader();
    const QString iniPath = dir.filePath(QStringLiteral("project.ini"));
    r.copyOut(r.iniOffset(), r.iniLength(), iniPath);
    out << iniPath << "\n";
    // Counts the INI already written, so a project with three pieces returns 4.
    int written = 1;
    for (const ContainerPiece& p : project.pieces()) {
        const QString path = dir.filePath(pieceFileName(p));
        r.copyOut(p.offset, p.size, path);
        out << path << "\n";
        ++written;
    }
    return written;
}

} // namespace gf
