// The installer. A self-installing executable is this program followed by a whole screen
// saver, its setup INI ([Setup]) and that INI's length. Started (with or without "/s"), it
// asks the question of InstallTitle and InstallMessage; OK installs the screen saver for the
// current user and puts a launcher on the desktop, Cancel installs nothing.
//
//   SETUP.exe [/s]            ask, then install
//   SETUP.exe --list          show what the installer carries
//   SETUP.exe --yes | --no    answer the question without a window (prints the result)
//   SETUP.exe --install-dir DIR --desktop-dir DIR   install elsewhere (also through
//                             GLIMMERFOLD_INSTALL_DIR and GLIMMERFOLD_DESKTOP_DIR)
#include "platform/cli.h"
#include "platform/displaycheck.h"
#include "platform/error.h"
#include "setup/setuppackage.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTextStream>
#include <optional>

namespace
{

struct Options {
    bool list = false;
    std::optional<bool> answer; // --yes / --no
    QString installDir;
    QString desktopDir;
    QString problem;
};

// The first argument that the parser could not take: an unknown option, or the last one when
// it is an option whose value is missing.
QString rejectedArgument(const QCommandLineParser& parser, const QStringList& args)
{
    const QStringList unknown = parser.unknownOptionNames();
    for (const QString& a : args) {
        if (!a.startsWith(QLatin1Char('-')))
            continue;
        const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1).section('=', 0, 0);
        if (unknown.contains(name))
            return a;
    }
    return args.isEmpty() ? QString() : args.last();
}

// True for the switch the building wizard starts its output with: "/s", and the same with a
// backslash, in either case. ("-s" is an option of the parser.)
bool isScreenSaverSwitch(const QString& a)
{
    return a.compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0 ||
           a.compare(QLatin1String("\\s"), Qt::CaseInsensitive) == 0;
}

Options parse(const QStringList& args)
{
    QCommandLineParser parser;
    // A single-dash word is one option, as the installer always took "-s" whole.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("show what it carries"));
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("install without asking"));
    const QCommandLineOption no(QStringLiteral("no"), QStringLiteral("install nothing"));
    const QCommandLineOption installDir(QStringLiteral("install-dir"),
                                        QStringLiteral("install the screen saver there"),
                                        QStringLiteral("DIR"));
    const QCommandLineOption desktopDir(QStringLiteral("desktop-dir"),
                                        QStringLiteral("put the launcher there"),
                                        QStringLiteral("DIR"));
    QCommandLineOption wizardSwitch({QStringLiteral("s"), QStringLiteral("S")},
                                    QStringLiteral("start as a screen saver"));
    wizardSwitch.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({list, yes, no, installDir, desktopDir, wizardSwitch});

    Options o;
    if (!parser.parse(QStringList{QStringLiteral("setup")} + args)) {
        o.problem = QStringLiteral("Unknown argument %1.").arg(rejectedArgument(parser, args));
        return o;
    }
    for (const QString& a : parser.positionalArguments()) {
        if (!isScreenSaverSwitch(a))
            o.problem = QStringLiteral("Unknown argument %1.").arg(a);
    }
    o.list = parser.isSet(list);
    // Of --yes and --no, the last one given answers.
    for (const QString& name : parser.optionNames()) {
        if (name == yes.names().first())
            o.answer = true;
        else if (name == no.names().first())
            o.answer = false;
    }
    o.installDir = parser.value(installDir);
    o.desktopDir = parser.value(desktopDir);
    return o;
}

void list(const gf::SetupPackage& p, QTextStream& out)
{
    out << "File: " << p.file << "\n";
    out << "Installer program: offset 0, size " << p.layout.screenSaverOffset << "\n";
    out << "Screen saver: offset " << p.layout.screenSaverOffset << ", size "
        << p.layout.screenSaverSize << "\n";
    out << "Setup INI: offset " << p.layout.iniOffset << ", size " << p.layout.iniLength << "\n";
    out << "ScreensaverName: " << p.screensaverName << "\n";
    out << "InstallTitle: " << p.installTitle << "\n";
    out << "InstallMessage: " << p.installMessage << "\n";
    out << "Setup INI length: " << p.layout.iniLength << "\n";
}

int run(const Options& o, QTextStream& out, QTextStream& err)
{
    const bool windows = !o.list && !o.answer.has_value();
    try {
        const gf::SetupPackage package =
            gf::readSetupPackage(QCoreApplication::applicationFilePath());
        if (o.list) {
            list(package, out);
            return gf::CliOk;
        }
        bool install;
        if (o.answer) {
            install = *o.answer;
        } else {
            install = QMessageBox::question(nullptr, package.installTitle, package.installMessage,
                                            QMessageBox::Ok | QMessageBox::Cancel,
                                            QMessageBox::Ok) == QMessageBox::Ok;
        }
        if (!install) {
            if (!windows)
                out << "Nothing was installed.\n";
            return gf::CliOk;
        }
        gf::InstallPlace place = gf::defaultInstallPlace();
        if (!o.installDir.isEmpty())
            place.folder = o.installDir;
        if (!o.desktopDir.isEmpty())
            place.desktopFolder = o.desktopDir;
        const gf::Installed done = gf::installScreenSaver(package, place);
        const QString text =
            QStringLiteral("%1 was installed as %2.\nStart it from the launcher %3.")
                .arg(package.screensaverName, done.screenSaver, done.launcher);
        if (windows)
            QMessageBox::information(nullptr, package.installTitle, text);
        else
            out << text << "\n";
        return gf::CliOk;
    } catch (const gf::Error& e) {
        if (windows)
            QMessageBox::critical(nullptr, QStringLiteral("Setup"), e.text());
        err << e.text() << "\n";
        return gf::CliFailed;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Options o = parse(args);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!o.problem.isEmpty()) {
        QCoreApplication app(argc, argv);
        err << o.problem << "\nUsage: " << QCoreApplication::applicationName()
            << " [/s] [--list] [--yes|--no] [--install-dir DIR] [--desktop-dir DIR]\n";
        return gf::CliUsage;
    }
    if (o.list || o.answer) {
        QCoreApplication app(argc, argv);
        return run(o, out, err);
    }
    gf::sayWhenThereIsNoDisplay(argv[0]);
    QApplication app(argc, argv);
    gf::displayReady();
    return run(o, out, err);
}
