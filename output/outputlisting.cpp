#include "output/outputlisting.h"

#include "engine/profileini.h"
#include "output/containerreader.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace gf
{

namespace
{

QString number(std::int64_t v, int width)
{
    return QString::number(v).rightJustified(width);
}

// The system a program is for, from its first bytes.
QString systemOf(const QString& path, std::int64_t begin)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(begin))
        return QStringLiteral("unknown");
    const QByteArray head = f.read(4);
    if (head.startsWith("MZ"))
        return QStringLiteral("Windows");
    if (head == QByteArray("\x7f"
                           "ELF"))
        return QStringLiteral("Linux");
    return QStringLiteral("unknown");
}

// A .scr is read as a screen saver and an .exe as an installer, so that a damaged file gets
// the error of its own kind. Otherwise: a screen saver's trailer is 0 or 1; anything else at
// the end of the file is an installer's setup INI length.
bool isScreenSaver(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("scr"))
        return true;
    if (suffix == QLatin1String("exe"))
        return false;
    try {
        ContainerReader r(path);
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::optional<SelfInstallerLayout> installerLayout(const QString& path)
{
    SelfInstallerLayout layout = readSelfInstaller(path);
    const ProfileIni ini(layout.iniText.toStdString());
    const std::optional<std::string_view> size = ini.value("Setup", "ScreenSaverSize");
    if (!size)
        throw Error(QStringLiteral("%1 is neither a screen saver nor an installer made by "
                                   "Glimmerfold, or it is damaged.")
                        .arg(path));
    placeScreenSaver(layout, path, QString::fromUtf8(size->data(), qsizetype(size->size())));
    return layout;
}

int extractScreenSaver(ContainerReader& r, const QDir& dir, QTextStream& out)
{
    if (!r.hasProject())
        throw Error(QStringLiteral("%1 carries no project: it is the tool's preview player.")
                        .arg(r.path()));
    const ProfileIni ini(r.iniText().toStdString());
    const std::vector<ContainerPiece> pieces = r.locatePieces(ini);
    const QString iniPath = dir.filePath(QStringLiteral("project.ini"));
    r.copyOut(r.iniOffset(), r.iniLength(), iniPath);
    out << iniPath << "\n";
    for (const ContainerPiece& p : pieces) {
        const QString path = dir.filePath(pieceFileName(p));
        r.copyOut(p.offset, p.size, path);
        out << path << "\n";
    }
    return int(pieces.size()) + 1;
}

} // namespace

void listScreenSaver(ContainerReader& r, QTextStream& out)
{
    if (!r.hasProject()) {
        out << "Player program: offset 0, size " << r.playerLength({}) << "\n";
        out << "Trailer: 0 (the tool's preview player: no project embedded)\n";
        return;
    }
    const ProfileIni ini(r.iniText().toStdString());
    const std::vector<ContainerPiece> pieces = r.locatePieces(ini);
    out << QStringLiteral("%1  %2  %3  %4\n")
               .arg(QStringLiteral("Offset").rightJustified(12),
                    QStringLiteral("Size").rightJustified(12),
                    QStringLiteral("Role").leftJustified(20), QStringLiteral("Type"));
    const std::int64_t begin = pieces.empty() ? r.iniOffset() : pieces.front().offset;
    const std::int64_t playerStart = begin - r.playerLength(pieces);
    out << QStringLiteral("%1  %2  %3\n")
               .arg(number(playerStart, 12), number(r.playerLength(pieces), 12),
                    QStringLiteral("player program"));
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

int runList(CliContext& cli)
{
    if (cli.args.size() != 1) {
        cli.err << "Usage: glimmerfold --list FILE.scr|FILE.exe\n";
        return CliUsage;
    }
    const QString path = cli.args[0];
    try {
        if (!QFileInfo(path).isFile())
            throw Error(QStringLiteral("Cannot open file %1: No such file").arg(path));
        cli.out << "File: " << path << "\n";
        if (isScreenSaver(path)) {
            cli.out << "Screen saver for " << systemOf(path, 0) << "\n";
            ContainerReader r(path);
            listScreenSaver(r, cli.out);
            return CliOk;
        }
        const SelfInstallerLayout layout = *installerLayout(path);
        cli.out << "Self-installing executable for " << systemOf(path, 0) << "\n";
        cli.out << "Installer program: offset 0, size " << layout.screenSaverOffset << "\n";
        cli.out << "Screen saver: offset " << layout.screenSaverOffset << ", size "
                << layout.screenSaverSize << "\n";
        cli.out << "Setup INI: offset " << layout.iniOffset << ", size " << layout.iniLength
                << "\n";
        cli.out << "The screen saver inside, for " << systemOf(path, layout.screenSaverOffset)
                << ":\n";
        ContainerReader r(path, layout.screenSaverOffset, layout.screenSaverSize);
        listScreenSaver(r, cli.out);
        return CliOk;
    } catch (const Error& e) {
        cli.out.flush();
        cli.err << e.text() << "\n";
        return CliFailed;
    }
}

int runExtract(CliContext& cli)
{
    if (cli.args.size() != 2) {
        cli.err << "Usage: glimmerfold --extract FILE.scr|FILE.exe DIR\n";
        return CliUsage;
    }
    const QString path = cli.args[0];
    try {
        if (!QFileInfo(path).isFile())
            throw Error(QStringLiteral("Cannot open file %1: No such file").arg(path));
        if (!QDir().mkpath(cli.args[1]))
            throw Error(QStringLiteral("Cannot create folder %1").arg(cli.args[1]));
        const QDir dir(cli.args[1]);
        if (isScreenSaver(path)) {
            ContainerReader r(path);
            extractScreenSaver(r, dir, cli.out);
            return CliOk;
        }
        const SelfInstallerLayout layout = *installerLayout(path);
        ContainerReader r(path, layout.screenSaverOffset, layout.screenSaverSize);
        const QString setupIni = dir.filePath(QStringLiteral("setup.ini"));
        QFile ini(setupIni);
        if (!ini.open(QIODevice::WriteOnly) || ini.write(layout.iniText) != layout.iniText.size())
            throw Error(
                QStringLiteral("Cannot create file %1: %2").arg(setupIni, ini.errorString()));
        cli.out << setupIni << "\n";
        extractScreenSaver(r, dir, cli.out);
        return CliOk;
    } catch (const Error& e) {
        cli.out.flush();
        cli.err << e.text() << "\n";
        return CliFailed;
    }
}

} // namespace gf
