#include "app/application.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/qtprompts.h"
#include "app/singleinstance.h"
#include "platform/commandguard.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/prompts.h"
#include "project/project.h"
#include "project/workingfiles.h"

#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace
{

int runTool(gf::Application& app)
{
    // The first argument, if any, is a project path; the running instance gets it absolute.
    const QStringList args = QCoreApplication::arguments();
    QString projectPath;
    if (args.size() > 1 && !args[1].isEmpty())
        projectPath = QFileInfo(args[1]).absoluteFilePath();

    // The lock, the socket and the working files need a folder of this user's alone; a
    // machine that gives none ends the start here, with the reason.
    gf::workingFolder();
    gf::SingleInstance instance(gf::folders().runtime);
    switch (instance.start(projectPath)) {
    case gf::SingleInstance::Role::Handed:
        return 0;
    case gf::SingleInstance::Role::Failed:
        std::fprintf(stderr,
                     "glimmerfold: another instance holds the lock in %s but does not "
                     "answer; starting anyway\n",
                     qPrintable(gf::folders().runtime));
        break;
    case gf::SingleInstance::Role::First:
        break;
    }

    gf::Project project;
    gf::MainWindow window(project, projectPath);
    QObject::connect(&instance, &gf::SingleInstance::activateRequested, &window,
                     &gf::MainWindow::bringToFront);
    QObject::connect(&instance, &gf::SingleInstance::openRequested, &window,
                     [&window](const QString& path) { window.openProjectByPath(path, true); });
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    const int cliCode = gf::runCommandLine(argc, argv);
    if (cliCode >= 0)
        return cliCode;

    gf::Application app(argc, argv);
    gf::QtPrompts qtPrompts;
    gf::setPrompts(&qtPrompts);
    gf::setFolders(gf::desktopFolders());

    // A start that fails (no private working folder, a working file that cannot be made)
    // says why and ends with an error code.
    int code = 1;
    if (!gf::runCommand([&]() { code = runTool(app); })) {
        std::fprintf(stderr, "glimmerfold: the tool could not start\n");
        return 1;
    }
    return code;
}
