#include "app/Unit1.h"
#include "app/application.h"
#include "app/commandline.h"
#include "app/progress.h"
#include "app/qtprompts.h"
#include "app/singleinstance.h"
#include "platform/folders.h"

#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    const int cliCode = gf::runCommandLine(argc, argv);
    if (cliCode >= 0)
        return cliCode;

    gf::Application app(argc, argv);
    gf::QtPrompts qtPrompts;
    gf::setPrompts(&qtPrompts);
    gf::setFolders(gf::desktopFolders());

    // The first argument, if any, is a project path; the running instance gets it absolute.
    const QStringList args = QCoreApplication::arguments();
    QString projectPath;
    if (args.size() > 1 && !args[1].isEmpty())
        projectPath = QFileInfo(args[1]).absoluteFilePath();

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

    gf::TForm1 form(projectPath);
    gf::TProgressForm progress(&form);
    gf::setProgressForm(&progress);
    QObject::connect(&instance, &gf::SingleInstance::activateRequested, &form,
                     &gf::TForm1::BringToFront);
    QObject::connect(&instance, &gf::SingleInstance::openRequested, &form,
                     &gf::TForm1::OpenProjectFromOtherInstance);
    form.show();
    const int code = app.exec();
    gf::setProgressForm(nullptr);
    return code;
}
