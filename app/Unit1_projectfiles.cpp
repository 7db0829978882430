#include "app/Unit1.h"

#include "app/globalval.h"
#include "app/scenewindows.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "project/EncryptIt.h"
#include "project/projectkeys.h"
#include "project/workingproject.h"
#include "scenes/scenetexts.h"

#include <QFileInfo>

namespace gf
{

using namespace gf::ini;

namespace
{

const QString kProjectFilter = QStringLiteral("Screensaver Project(*.sca)|*.sca");
const QString kProjectExtension = QStringLiteral(".sca");

// The extension of the file name, from its last dot ("" when it has none), compared letter
// for letter.
bool hasProjectExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot) == kProjectExtension;
}

} // namespace

void TForm1::NewScreenSaverProject1Click()
{
    if (!AskToSave())
        return;
    sceneWindows().hideProperties();
    ClearScenes();
    createFreshWorkingProject(workingProjectFile());
    reopenStore();
    setModified(false);
    globals().currentProjectPath.clear();
    globals().readmeTextFile = chooseReadmeTextFile();
    ScenesChanged();
    RefreshStatusBar();
}

void TForm1::Load1Click()
{
    if (!AskToSave())
        return;
    Prompts::FileDialog d;
    d.title = QStringLiteral("Open Screensaver Project");
    d.filter = kProjectFilter;
    d.mustExist = true;
    const QStringList files = prompts().openFiles(d);
    if (files.isEmpty())
        return;
    OpenProjectFile(files.first());
}

void TForm1::OpenProjectByPath(const QString& path, bool prompt)
{
    // Called from the first activation and from another start of the tool: an error is shown
    // here, so that it cannot come back with every activation of the window.
    if (deferWhileLoading([this, path, prompt]() { OpenProjectByPath(path, prompt); }))
        return;
    try {
        if (prompt && !AskToSave())
            return;
        if (path.isEmpty())
            return;
        if (!hasProjectExtension(path)) {
            showInformation(QStringLiteral("Wrong screen saver project file!"));
            return;
        }
        OpenProjectFile(path);
    } catch (const Error& e) {
        showError(e.text());
    }
}

void TForm1::OpenProjectFile(const QString& path)
{
    // Read first: a project that cannot be read leaves the current one as it is.
    const QByteArray enciphered = readWholeFile(path);
    SceneBatch building(*this);

    sceneWindows().hideProperties();
    ClearScenes();
    ScenesChanged();
    if (!IniStore::removeFile(workingProjectFile()))
        throw Error(QStringLiteral("Cannot delete file %1").arg(workingProjectFile()));
    writeWholeFile(workingProjectFile(), decipher(enciphered));
    reopenStore();

    globals().readmeTextFile = store().readString(section::Readme, key::ReadmeFile);
    if (globals().readmeTextFile.isEmpty())
        globals().readmeTextFile = chooseReadmeTextFile();
    setModified(false);
    globals().currentProjectPath = path;

    const bool missing = LoadScenesFromStore(scenetext::LoadingCaption);
    ScenesChanged();
    RefreshStatusBar();
    if (missing)
        showInformation(scenetext::missingPictures());
}

void TForm1::SaveCurrentScreenSaverProject1Click()
{
    if (globals().currentProjectPath.isEmpty()) {
        SaveScreenSaverProjectAs1Click();
        return;
    }
    SaveProjectTo(globals().currentProjectPath);
}

void TForm1::SaveScreenSaverProjectAs1Click()
{
    Prompts::FileDialog d;
    d.title = QStringLiteral("Save Project As...");
    d.filter = kProjectFilter;
    d.mustExist = false;
    d.confirmOverwrite = true;
    QString name = prompts().saveFile(d);
    if (name.isEmpty())
        return;
    if (!hasProjectExtension(name))
        name += kProjectExtension;
    SaveProjectTo(name);
}

void TForm1::SaveProjectTo(const QString& path)
{
    store().writeString(section::Readme, key::ReadmeFile, globals().readmeTextFile);
    // The new file is written beside the old one and replaces it only when complete, so a
    // failed save (the error reaches the user) leaves the old project file whole.
    EncryptFile(workingProjectFile(), path);
    globals().currentProjectPath = path;
    setModified(false);
}

} // namespace gf
