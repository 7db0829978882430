// The screen-saver player. A built screen saver is this program with the project's media, the
// project INI, its length and the trailer 1 appended; the tool's preview is this program with
// the trailer 0 alone, and then it shows the working project file.
//
//   SCREENSAVER.scr /s      show the screen saver full screen (also "\s" and "-s")
//   SCREENSAVER.scr --list  list what the file carries
//   SCREENSAVER.scr --extract DIR   write the project INI and every embedded file into DIR
#include "output/containerreader.h"
#include "platform/cli.h"
#include "platform/error.h"
#include "platform/randomsource.h"
#include "player/playerargs.h"
#include "player/playerlisting.h"
#include "player/playerproject.h"
#include "player/screensaverwindow.h"
#include "player/showcheck.h"
#include "player/showsettings.h"
#include "player/terminationsignals.h"
#include "project/workingfiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>

namespace
{

void usage(QTextStream& out)
{
    out << "Usage: " << QCoreApplication::applicationName() << " /s | --list | --extract DIR\n"
        << "  /s, \\s, -s      show the screen saver full screen\n"
        << "  --list          list the embedded project's pieces\n"
        << "  --extract DIR   write the embedded project INI and files into DIR\n";
}

int runShow(int argc, char** argv)
{
    QApplication app(argc, argv);
    gf::quitOnTerminationSignals(app);
    try {
        gf::PlayerProject project(QCoreApplication::applicationFilePath(),
                                  gf::workingProjectFile());
        const gf::ShowSettings settings = gf::readShowSettings(project.ini());
        if (settings.scenes.empty()) {
            std::fprintf(stderr, "%s\n", gf::kNoScenesText);
            return gf::CliFailed;
        }
        gf::RandomSource random{std::uint32_t(QDateTime::currentMSecsSinceEpoch())};
        gf::ScreenSaverWindow window(project, settings, random);
        QObject::connect(&window, &gf::ScreenSaverWindow::ended, &app, &QApplication::exit,
                         Qt::QueuedConnection);
        window.start();
        return app.exec();
    } catch (const gf::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return gf::CliFailed;
    }
}

int runText(int argc, char** argv, const gf::PlayerCommand& command)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const QString own = QCoreApplication::applicationFilePath();
        if (command.mode == gf::PlayerCommand::Mode::List) {
            // The preview player lists itself even when no project is open in the tool.
            const gf::ContainerReader probe(own);
            if (!probe.hasProject()) {
                gf::listBarePlayer(probe, gf::workingProjectFile(), out);
                return gf::CliOk;
            }
        }
        gf::PlayerProject project(own, gf::workingProjectFile());
        if (command.mode == gf::PlayerCommand::Mode::List)
            gf::listPlayerFile(project, out);
        else
            gf::extractPlayerFile(project, command.argument, out);
        return gf::CliOk;
    } catch (const gf::Error& e) {
        out.flush();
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
    const gf::PlayerCommand command = gf::parsePlayerArguments(args);

    using Mode = gf::PlayerCommand::Mode;
    switch (command.mode) {
    case Mode::Show:
        return runShow(argc, argv);
    case Mode::List:
    case Mode::Extract:
        return runText(argc, argv, command);
    case Mode::Configure:
    case Mode::PreviewMonitor: {
        // The settings dialog and the preview monitor come with their own windows.
        std::fprintf(stderr, "This screen saver has no settings dialog or preview yet; run it "
                             "with /s to show it.\n");
        return gf::CliOk;
    }
    case Mode::Help: {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        usage(out);
        return gf::CliOk;
    }
    case Mode::Invalid:
        break;
    }
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    err << command.argument << "\n";
    usage(err);
    return gf::CliUsage;
}
