#include "project/project.h"

#include "platform/error.h"
#include "platform/folders.h"
#include "platform/wholefile.h"
#include "project/projectcipher.h"
#include "project/projecthistory.h"
#include "project/projectkeys.h"
#include "project/scenelist.h"
#include "project/workingfiles.h"
#include "project/workingproject.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace gf
{

using namespace gf::ini;

Project::Project(QObject* parent)
    : QObject(parent), m_scenes(std::make_unique<SceneList>(*this)),
      m_history(std::make_unique<ProjectHistory>(*this))
{
    createFreshWorkingProject(workingProjectFile());
    reopenStore();
}

Project::~Project()
{
    // The working files go with the project; nothing here may throw.
    releaseReadmeTextFile();
    m_store.reset();
    const QString dir = folders().working;
    if (!dir.isEmpty()) {
        IniStore::removeFile(dir + workingProjectFileName());
        QFile::remove(dir + QStringLiteral("previewscreensaver.scr"));
    }
}

void Project::reopenStore()
{
    m_store = std::make_unique<IniStore>(workingProjectFile());
    // Every change from here on is recorded for the undo history, which starts anew.
    m_store->setRecording(true);
    m_history->clear();
}

void Project::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void Project::releaseReadmeTextFile()
{
    // A readme file is made when the user first writes a readme; should it still be empty
    // while no project file names it (its text failed to be written), it goes with the project
    // instead of piling up.
    if (!m_path.isEmpty() || m_readmeTextFile.isEmpty())
        return;
    const QFileInfo info(m_readmeTextFile);
    if (info.isFile() && !info.isSymLink() && info.size() == 0)
        QFile::remove(m_readmeTextFile);
}

QString Project::readmeTextFileToWrite()
{
    if (m_readmeTextFile.isEmpty())
        m_readmeTextFile = chooseReadmeTextFile();
    return m_readmeTextFile;
}

void Project::startNew()
{
    releaseReadmeTextFile();
    m_scenes->clearLoaded();
    createFreshWorkingProject(workingProjectFile());
    reopenStore();
    setModified(false);
    m_path.clear();
    m_readmeTextFile.clear();
    emit pathChanged(m_path);
    emit replaced();
}

namespace
{

// A project file may come from anyone: one that announces more scenes than any reader of the
// key accepts is refused before it replaces the current project, instead of building cards
// without end.
void checkSceneCount(const QString& path, const QByteArray& plain)
{
    QTemporaryFile probe(workingFolder() + QStringLiteral("opening-XXXXXX.ini"));
    if (!probe.open() || probe.write(plain) != plain.size() || !probe.flush())
        throw Error(
            QStringLiteral("Cannot create file %1: %2").arg(probe.fileName(), probe.errorString()));
    probe.close();
    int count = 0;
    {
        const IniStore store(probe.fileName());
        count = store.readInteger(section::Picture, key::ImageCount, 0);
    }
    IniStore::removeFile(probe.fileName());
    if (count > kMaxEntries)
        throw Error(QStringLiteral("Cannot open the project %1: it announces %2 scenes, more "
                                   "than the %3 a project can hold.")
                        .arg(path)
                        .arg(count)
                        .arg(kMaxEntries));
}

} // namespace

void Project::open(const QString& path)
{
    // Read first: a project that cannot be read leaves the current one as it is.
    const QByteArray enciphered = readWholeFile(path);
    checkSceneCount(path, decipher(enciphered));
    m_scenes->clearLoaded();
    const QString working = workingProjectFile();
    if (!IniStore::removeFile(working))
        throw Error(QStringLiteral("Cannot delete file %1").arg(working));
    writeWholeFile(working, decipher(enciphered));
    releaseReadmeTextFile();
    reopenStore();

    // A project file may come from anyone: its readme path is used only when it names one of
    // this tool's readme files, never some other file to read, rewrite and embed.
    m_readmeTextFile = acceptedReadmeTextFile(store().readString(section::Readme, key::ReadmeFile));
    setModified(false);
    m_path = path;
    emit pathChanged(m_path);
    emit replaced();
}

void Project::saveTo(const QString& path)
{
    // Written only when it changes: a save needs to write nothing but the project file. A
    // project without a readme file of its own keeps no path (not one it was opened with and
    // that was refused).
    const bool stored = store().valueExists(section::Readme, key::ReadmeFile);
    if (m_readmeTextFile.isEmpty()) {
        if (stored)
            store().deleteKey(section::Readme, key::ReadmeFile);
    } else if (!stored ||
               store().readString(section::Readme, key::ReadmeFile) != m_readmeTextFile) {
        store().writeString(section::Readme, key::ReadmeFile, m_readmeTextFile);
    }
    // The new file is written beside the old one and replaces it only when complete, so a
    // failed save leaves the old project file whole.
    encipherFile(workingProjectFile(), path);
    m_path = path;
    m_history->setClean();
    setModified(false);
    emit pathChanged(m_path);
}

} // namespace gf
