#include "app/commandline.h"

#include "glimmerfold/version.h"
#include "output/buildcli.h"
#include "output/frameatcli.h"
#include "output/outputlisting.h"
#include "picshow/transitioncli.h"
#include "project/projectcli.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

namespace gf
{

namespace
{

int runHelp(CliContext& cli);

int runVersion(CliContext& cli)
{
    cli.out << kDisplayName << "\n";
    return CliOk;
}

// Add a row here for every command-line command; its handler lives beside the code it uses.
const CliCommand kCommands[] = {
    {"--help", "--help", "show this help", false, &runHelp},
    {"--version", "--version", "show the version", false, &runVersion},
    {"--export-ini", "--export-ini PROJECT.sca OUT.ini", "decipher a project into plain INI text",
     false, &runExportIni},
    {"--import-ini", "--import-ini IN.ini PROJECT.sca", "encipher INI text into a project", false,
     &runImportIni},
    {"--build",
     "--build PROJECT.sca --output OUT.scr|OUT.exe [--title T] [--message M] "
     "[--target linux|windows] [--sign-pkcs12 F.pfx --sign-password-file F | --sign-cert F "
     "--sign-key F] [--sign-timestamp URL] | --output OUT.mp4 [--size WxH] [--fps N] | "
     "--output OUT.html",
     "build a screen saver (.scr) or a self-installing executable (.exe), for Linux (the "
     "default) or Windows (signed with a certificate through osslsigncode), or the show as a "
     "video (.mp4) or as one web page (.html)",
     true, &runBuild, &buildDraws},
    {"--frame-at", "--frame-at MS --size WxH --out FILE.png PROJECT.sca",
     "draw the frame the show gives MS milliseconds after it starts, as the screen savers draw it",
     true, &runFrameAt},
    {"--list", "--list FILE.scr|FILE.exe",
     "list what a screen saver or installer carries, for Linux or Windows", false, &runList},
    {"--extract", "--extract FILE.scr|FILE.exe DIR",
     "write the project INI and the embedded files of a screen saver or installer into DIR", false,
     &runExtract},
    {"--render-transition",
     "--render-transition STYLE --progress P --size WxH --from A.bmp --to B.bmp --out FRAME.png "
     "[--step S] [--seed N]",
     "write one frame of a transition (PNG or BMP)", true, &runRenderTransition},
    {"--transition-sheet", "--transition-sheet --progress P --out SHEET.png [--step S] [--seed N]",
     "draw all 128 transition styles at one progress", true, &runTransitionSheet},
};

// The option's name as the parser knows it: "export-ini" for "--export-ini".
QString optionName(const CliCommand& c)
{
    return QString::fromLatin1(c.option + 2);
}

// One option per command. A command's own arguments follow it and are the command's to read,
// so every option is a bare switch; its description shows the whole command.
void describeCommands(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QString::fromLatin1(kDisplayName) +
                                     QStringLiteral(" - slide-show screen savers from your "
                                                    "pictures"));
    parser.addPositionalArgument(QStringLiteral("PROJECT.sca"),
                                 QStringLiteral("start the tool, opening the project"),
                                 QStringLiteral("[PROJECT.sca]"));
    for (const CliCommand& c : kCommands) {
        QStringList names{optionName(c)};
        if (c.run == &runHelp)
            names.prepend(QStringLiteral("h"));
        const QString usage = QString::fromLatin1(c.usage);
        QString description = QString::fromLatin1(c.summary);
        if (usage != QLatin1String(c.option))
            description += QStringLiteral(":\n") + usage;
        parser.addOption(QCommandLineOption(names, description));
    }
}

int runHelp(CliContext& cli)
{
    QCommandLineParser parser;
    describeCommands(parser);
    cli.out << parser.helpText();
    return CliOk;
}

} // namespace

const CliCommand* findCliCommand(const QString& first)
{
    QCommandLineParser parser;
    describeCommands(parser);
    // Only the first argument names the command: whatever follows is the command's own.
    if (!parser.parse({QStringLiteral("glimmerfold"), first}) || parser.optionNames().isEmpty())
        return nullptr;
    for (const CliCommand& c : kCommands) {
        if (parser.isSet(optionName(c)))
            return &c;
    }
    return nullptr;
}

namespace
{

void keepOnlyQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int runCommandLine(int argc, char** argv)
{
    // Options start with "--"; "-h" is the one short form. Anything else, a project path or
    // one of Qt's own options such as -platform, starts the window.
    const QByteArray first = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    if (!first.startsWith("--") && first != "-h")
        return -1;
    const CliCommand* command = findCliCommand(QString::fromLocal8Bit(argv[1]));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!command) {
        err << "Unknown option " << QString::fromLocal8Bit(argv[1])
            << ". Try glimmerfold --help.\n";
        return CliUsage;
    }
    // Command-line work prints only its own lines: Qt's notes about the session it runs in
    // ("XDG_RUNTIME_DIR not set" without a desktop session) are not the user's business here.
    // Qt's errors still reach the terminal.
    qInstallMessageHandler(keepOnlyQtErrors);
    // Command-line work never needs a display and never touches a running instance.
    std::unique_ptr<QCoreApplication> app;
    QStringList own;
    for (int i = 2; i < argc; ++i)
        own.append(QString::fromLocal8Bit(argv[i]));
    if (command->needsGui && (!command->drawsWith || command->drawsWith(own))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments().mid(2);
    CliContext cli{args, out, err};
    int code = command->run(cli);
    out.flush();
    err.flush();
    return code;
}

} // namespace gf
