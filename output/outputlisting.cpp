/*
 * Lists and unpacks built screen savers and self-installing executables for the command line.
 * runList and runExtract first tell the two kinds apart with isScreenSaver; an installer is then
 * measured by installerLayout, whose offsets let BuiltScreenSaver read the screen saver inside as
 * if it stood alone. Listing prints the program's system, the embedded files and any certificate
 * table for the whole file and for the inner screen saver; extracting copies the embedded files
 * (and an installer's setup INI) into a folder. Both report gf::Error and EngineError alike on the
 * error stream.
 */
#include "output/outputlisting.h"

#include "engine/error.h"
#include "engine/profileini.h"
#include "engine/programimage.h"
#include "engine/screensaverlisting.h"
#include "output/builtscreensaver.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace gf
{

namespace
{

// The system a program is for, from its first bytes.
QString systemOf(const QString& path, std::int64_t begin)
{
    // A file that cannot be opened or sought to `begin` gives "unknown" rather than an error, so
    // listing goes on.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(begin))
        return QStringLiteral("unknown");
    // Fewer than four bytes (a short file) match neither header below and give "unknown".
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
    // With any other suffix the file counts as a screen saver exactly when its container can be
    // read; any failure of either error kind means an installer.
    try {
        QtReadableFile file(path, [](const char*, const QString& p, const QString& reason) {
            return QStringLiteral("Cannot open file %1: %2").arg(p, reason);
        });
        Container trailer(file, path.toStdString());
        return true;
    } catch (const Error&) {
        return false;
    } catch (const EngineError&) {
        return false;
    }
}

std::optional<SelfInstallerLayout> installerLayout(const QString& path)
{
    SelfInstallerLayout layout = readSelfInstaller(path);
    // The installer's setup INI must name the screen saver's size; without it the file is taken as
    // foreign or damaged.
    const ProfileIni ini(layout.iniText.toStdString());
    const std::optional<std::string_view> size = ini.value("Setup", "ScreenSaverSize");
    if (!size)
        throw Error(QStringLiteral("%1 is neither a screen saver nor an installer made by "
                                   "Glimmerfold, or it is damaged.")
                        .arg(path));
    // The size text from the INI fixes where the screen saver lies within the installer, filling
    // in the layout's offsets.
    placeScreenSaver(layout, path, QString::fromUtf8(size->data(), qsizetype(size->size())));
    return layout;
}

void listScreenSaver(BuiltScreenSaver& s, QTextStream& out)
{
    out << QString::fromStdString(
        screenSaverListing(s.reader(), "the tool's preview player: no project embedded"));
}

// "Signature: ..." when the program in begin..end is signed: the certificate table it ends in.
void listSignature(const QString& path, std::int64_t begin, std::int64_t length, QTextStream& out)
{
    QtReadableFile file(path, [](const char* verb, const QString& p, const QString& reason) {
        return QStringLiteral("Cannot %1 file %2: %3").arg(QLatin1String(verb), p, reason);
    });
    // A negative length means up to the end of the file: begin 0, length -1 on a 5000-byte file
    // gives end 5000.
    const std::int64_t end = length < 0 ? file.size() : begin + length;
    // When the program's end before its certificates is the end itself, there is no certificate
    // table and nothing is printed.
    if (endBeforeCertificates(file, begin, end) == end)
        return;
    const std::optional<ProgramImage> image = readProgramImage(file, begin, end);
    out << "Signature: certificate table at offset " << image->certificatesOffset << ", size "
        << image->certificatesSize << "\n";
}

int extractScreenSaver(BuiltScreenSaver& s, const QDir& dir, QTextStream& out)
{
    const std::vector<ExtractedFile> files = extractedFiles(s.reader());
    for (const ExtractedFile& f : files) {
        const QString path = dir.filePath(QString::fromStdString(f.name));
        s.copyOut(f.offset, f.size, path);
        out << path << "\n";
    }
    return int(files.size());
}

} // namespace

int runList(CliContext& cli)
{
    if (cli.args.size() != 1) {
        cli.err << "Usage: glimmerfold --list FILE.scr|FILE.exe\n";
        return CliUsage;
    }
    const QString path = cli.args[0];
    try {
        // Checked first so that a missing path or a folder gets a plain message before any
        // reading.
        if (!QFileInfo(path).isFile())
            throw Error(QStringLiteral("Cannot open file %1: No such file").arg(path));
        cli.out << "File: " << path << "\n";
        if (isScreenSaver(path)) {
            cli.out << "Screen saver for " << systemOf(path, 0) << "\n";
            BuiltScreenSaver s(path);
            listScreenSaver(s, cli.out);
            listSignature(path, 0, -1, cli.out);
            return CliOk;
        }
        const SelfInstallerLayout layout = *installerLayout(path);
        cli.out << "Self-installing executable for " << systemOf(path, 0) << "\n";
        // The installer's own program fills the file from its start up to where the screen saver
        // begins.
        cli.out << "Installer program: offset 0, size " << layout.screenSaverOffset << "\n";
        cli.out << "Screen saver: offset " << layout.screenSaverOffset << ", size "
                << layout.screenSaverSize << "\n";
        cli.out << "Setup INI: offset " << layout.iniOffset << ", size " << layout.iniLength
                << "\n";
        // The whole installer is checked for a signature first, then the screen saver's range
        // inside it on its own.
        listSignature(path, 0, -1, cli.out);
        cli.out << "The screen saver inside, for " << systemOf(path, layout.screenSaverOffset)
                << ":\n";
        BuiltScreenSaver s(path, layout.screenSaverOffset, layout.screenSaverSize);
        listScreenSaver(s, cli.out);
        listSignature(path, layout.screenSaverOffset, layout.screenSaverSize, cli.out);
        return CliOk;
    } catch (const Error& e) {
        // The lines already listed are flushed before the message, so they are not lost behind it.
        cli.out.flush();
        cli.err << e.text() << "\n";
        return CliFailed;
    } catch (const EngineError& e) {
        cli.out.flush();
        cli.err << QString::fromStdString(e.text()) << "\n";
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
        // mkpath also succeeds for a folder that already exists and creates missing parents.
        if (!QDir().mkpath(cli.args[1]))
            throw Error(QStringLiteral("Cannot create folder %1").arg(cli.args[1]));
        const QDir dir(cli.args[1]);
        if (isScreenSaver(path)) {
            BuiltScreenSaver s(path);
            extractScreenSaver(s, dir, cli.out);
            return CliOk;
        }
        const SelfInstallerLayout layout = *installerLayout(path);
        BuiltScreenSaver s(path, layout.screenSaverOffset, layout.screenSaverSize);
        const QString setupIni = dir.filePath(QStringLiteral("setup.ini"));
        QFile ini(setupIni);
        // WriteOnly replaces an existing setup.ini; a short write counts as a failure.
        if (!ini.open(QIODevice::WriteOnly) || ini.write(layout.iniText) != layout.iniText.size())
            throw Error(
                QStringLiteral("Cannot create file %1: %2").arg(setupIni, ini.errorString()));
        cli.out << setupIni << "\n";
        extractScreenSaver(s, dir, cli.out);
        return CliOk;
    } catch (const Error& e) {
        cli.out.flush();
        cli.err << e.text() << "\n";
        return CliFailed;
    } catch (const EngineError& e) {
        cli.out.flush();
        cli.err << QString::fromStdString(e.text()) << "\n";
        return CliFailed;
    }
}

} // namespace gf
