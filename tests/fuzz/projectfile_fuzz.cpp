// Opening a project file as the tool does: decipher, parse, then read every scene's keys and
// the list of pictures.
#include "platform/error.h"
#include "platform/folders.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "project/scenelist.h"
#include "tests/fuzz/fuzzsupport.h"

#include <QDir>
#include <algorithm>

using namespace gf;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("project.sca"), fuzz::bytesOf(data, size));
    {
        Project project;
        try {
            project.open(path);
            const IniStore& store = project.store();
            const int count = store.readInteger(ini::section::Picture, ini::key::ImageCount, 0);
            // Reading every scene of a project at the limit takes long; a few thousand show
            // the same.
            for (int n = 0; n < std::clamp(count, 0, 2000); ++n)
                Scene::read(store, n);
            if (project.scenes().storedPaths().size() > ini::kMaxEntries)
                fuzz::fail("more scenes than a project may hold");
        } catch (const Error&) {
        }
    }
    // The readme text files each project chooses go with it.
    QDir(folders().program).removeRecursively();
    QDir().mkpath(folders().program);
    return 0;
}
