// The screen-saver player. A built screen saver is this program with the project's media, the
// project INI, its length and the trailer 1 appended; the tool's preview is this program with
// the trailer 0 alone, and then it shows the working project file.
//
//   SCREENSAVER.scr /s      show the screen saver full screen (also "\s" and "-s")
//   SCREENSAVER.scr -root   the same, the way xscreensaver starts a hack; with
//                           XSCREENSAVER_WINDOW set it draws inside that window
//   SCREENSAVER.scr -window-id ID   show it inside the X11 window ID
//   SCREENSAVER.scr /c      the settings window (also with no argument at all)
//   SCREENSAVER.scr /p [ID] the preview monitor's picture, inside window ID or on its own
//   SCREENSAVER.scr --list  list what the file carries
//   SCREENSAVER.scr --extract DIR   write the project INI and every embedded file into DIR
//   --stats (with a show)   print the frames and the scenes' times when the show ends
#include "engine/randomsource.h"
#include "output/containerreader.h"
#include "platform/cli.h"
#include "platform/displaycheck.h"
#include "platform/error.h"
#include "platform/qtmusicplayer.h"
#include "player/foreignwindow.h"
#include "player/playerargs.h"
#include "player/playerlisting.h"
#include "player/playerproject.h"
#include "player/previewmonitor.h"
#include "player/screensaverwindow.h"
#include "player/settingswindow.h"
#include "player/showcheck.h"
#include "player/showsettings.h"
#include "player/showsound.h"
#include "player/terminationsignals.h"
#include "project/workingfiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace
{

void usage(QTextStream& out)
{
    out << "Usage: " << QCoreApplication::applicationName()
        << " /s | -root | -window-id ID | /c | /p [ID] | --list | --extract DIR\n"
        << "  /s, \\s, -s      show the screen saver full screen\n"
        << "  -root           the same, as xscreensaver starts it (XSCREENSAVER_WINDOW is used)\n"
        << "  -window-id ID   show it inside the X11 window ID\n"
        << "  /c              the settings window (also with no argument)\n"
        << "  /p [ID]         the preview picture, inside the X11 window ID or on its own\n"
        << "  --stats         with a show: print frames and scene times when it ends\n"
        << "  --list          list the embedded project's pieces\n"
        << "  --extract DIR   write the embedded project INI and files into DIR\n";
}

void fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The application with windows; without a display the program says so in one line and ends.
std::unique_ptr<QApplication> windowedApplication(int& argc, char** argv)
{
    gf::sayWhenThereIsNoDisplay(argv[0]);
    auto app = std::make_unique<QApplication>(argc, argv);
    gf::displayReady();
    return app;
}

QStringList musicFiles(gf::PlayerProject& project, const gf::ShowSettings& settings)
{
    QStringList files;
    for (int n = 1; n <= settings.music.count; ++n) {
        if (project.has(gf::PieceRole::Music, n)) {
            const QString file = project.mediaFile(gf::PieceRole::Music, n);
            if (!file.isEmpty())
                files << file;
        }
    }
    return files;
}

int runShow(int argc, char** argv, const gf::PlayerCommand& command)
{
    auto app = windowedApplication(argc, argv);
    gf::quitOnTerminationSignals(*app);
    try {
        gf::PlayerProject project(QCoreApplication::applicationFilePath(),
                                  gf::workingProjectFile());
        const gf::ShowSettings settings = gf::readShowSettings(project.ini());
        if (settings.scenes.empty()) {
            fail(QString::fromUtf8(gf::kNoScenesText));
            return gf::CliFailed;
        }
        gf::RandomSource random{std::uint32_t(QDateTime::currentMSecsSinceEpoch())};
        gf::ShowSound sound(settings.music, musicFiles(project, settings), random, [] {
            return std::unique_ptr<gf::MusicPlayer>(std::make_unique<gf::QtMusicPlayer>());
        });
        gf::ScreenSaverWindow window(project, settings, random);
        window.setSound(&sound);
        QObject::connect(&window, &gf::ScreenSaverWindow::ended, app.get(), &QApplication::exit,
                         Qt::QueuedConnection);
        std::unique_ptr<gf::ForeignWindow> host;
        if (command.windowId != 0) {
            host = std::make_unique<gf::ForeignWindow>(command.windowId);
            if (!window.startInside(*host)) {
                fail(QStringLiteral("There is no window %1 to show the screen saver in.")
                         .arg(command.windowId));
                return gf::CliFailed;
            }
        } else {
            window.start();
        }
        const int code = app->exec();
        // A SIGTERM from the desktop left the loop without the show's own end.
        window.finish();
        sound.stop();
        if (command.stats) {
            QTextStream out(stdout);
            out << gf::statsReport(window.stats());
        }
        return code;
    } catch (const gf::Error& e) {
        fail(e.text());
        return gf::CliFailed;
    }
}

int runSettings(int argc, char** argv)
{
    auto app = windowedApplication(argc, argv);
    try {
        gf::PlayerProject project(QCoreApplication::applicationFilePath(),
                                  gf::workingProjectFile());
        gf::SettingsWindow window(gf::readAboutScreenSaver(project));
        QObject::connect(&window, &gf::SettingsWindow::previewRequested, [] {
            QProcess::startDetached(QCoreApplication::applicationFilePath(), {"/s"});
        });
        window.show();
        return app->exec() == 0 ? gf::CliOk : gf::CliFailed;
    } catch (const gf::Error& e) {
        fail(e.text());
        return gf::CliFailed;
    }
}

int runPreview(int argc, char** argv, const gf::PlayerCommand& command)
{
    auto app = windowedApplication(argc, argv);
    gf::quitOnTerminationSignals(*app);
    try {
        gf::PlayerProject project(QCoreApplication::applicationFilePath(),
                                  gf::workingProjectFile());
        const gf::ShowSettings settings = gf::readShowSettings(project.ini());
        gf::PreviewMonitor monitor(gf::previewMonitorPicture(project, settings),
                                   settings.backgroundColor);
        std::unique_ptr<gf::ForeignWindow> host;
        if (command.windowId != 0) {
            host = std::make_unique<gf::ForeignWindow>(command.windowId);
            QObject::connect(host.get(), &gf::ForeignWindow::gone, app.get(), &QApplication::quit);
            if (!host->embed(&monitor)) {
                fail(QStringLiteral("There is no window %1 to draw the preview in.")
                         .arg(command.windowId));
                return gf::CliFailed;
            }
        } else {
            monitor.setWindowTitle(
                QStringLiteral("%1 - Preview").arg(readAboutScreenSaver(project).name));
            monitor.show();
        }
        return app->exec();
    } catch (const gf::Error& e) {
        fail(e.text());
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
    const gf::PlayerCommand command =
        gf::parsePlayerArguments(args, qEnvironmentVariable("XSCREENSAVER_WINDOW"));

    using Mode = gf::PlayerCommand::Mode;
    switch (command.mode) {
    case Mode::Show:
        return runShow(argc, argv, command);
    case Mode::List:
    case Mode::Extract:
        return runText(argc, argv, command);
    case Mode::Configure:
        return runSettings(argc, argv);
    case Mode::PreviewMonitor:
        return runPreview(argc, argv, command);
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
