// Times the work on one large project, as the tool does it: open (decipher, parse, every
// thumbnail), save, reorder (the first scene to the end and back, ten times) and build a screen
// saver. Prints each step's wall time and the peak memory. Not a test: nothing is asserted.
//
//   load_project PROJECT.sca OUTPUT.scr
#include "engine/picturebudget.h"
#include "output/buildroutine.h"
#include "output/toolbuildrequest.h"
#include "platform/folders.h"
#include "project/project.h"
#include "project/scenelist.h"
#include "scenes/thumbnail.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace
{

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void report(const char* step, QElapsedTimer& clock)
{
    std::printf("%-28s %8lld ms   peak %6ld MB\n", step, static_cast<long long>(clock.restart()),
                peakKb() / 1024);
    std::fflush(stdout);
}

struct Quiet : gf::BuildProgress {
    void setMaximum(int) override {}
    void setPosition(int) override {}
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: load_project PROJECT.sca OUTPUT.scr\n");
        return 2;
    }
    QTemporaryDir root;
    gf::Folders f = gf::desktopFolders();
    f.working = root.path() + QStringLiteral("/working/");
    f.program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    f.userData = root.path() + QStringLiteral("/data/");
    QDir().mkpath(f.working);
    QDir().mkpath(f.userData);
    gf::setFolders(f);

    gf::Project project;
    QElapsedTimer clock;
    clock.start();
    project.open(QString::fromLocal8Bit(argv[1]));
    const QStringList paths = project.scenes().storedPaths();
    report("open: decipher and parse", clock);
    gf::loadThumbnailsInOrder(paths, [&](int i, gf::ThumbnailResult& r) {
        project.scenes().appendLoaded(paths[i], r.thumbnail);
    });
    std::printf("%d scenes\n", project.scenes().count());
    report("open: thumbnails", clock);

    const QString saved = root.path() + QStringLiteral("/saved.sca");
    project.saveTo(saved);
    report("save", clock);

    for (int i = 0; i < 10; ++i) {
        project.scenes().move(0, project.scenes().count() - 1);
        project.scenes().move(project.scenes().count() - 1, 0);
    }
    report("reorder: 20 moves end to end", clock);

    Quiet quiet;
    gf::buildOutput(gf::toolBuildRequest(project.readmeTextFile(), QString::fromLocal8Bit(argv[2]),
                                         gf::OutputType::ScreenSaver, QString(), QStringList()),
                    quiet);
    report("build .scr", clock);
    return 0;
}
