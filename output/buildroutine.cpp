#include "output/buildroutine.h"

#include "codecs/photofacts.h"
#include "codecs/pictureloader.h"
#include "engine/container.h"
#include "engine/embeddedfonts.h"
#include "engine/sceneschema.h"
#include "engine/screensaverreader.h"
#include "engine/soundformat.h"
#include "output/littleendian.h"
#include "output/outputfile.h"
#include "output/programchecksum.h"
#include "output/programresources.h"
#include "output/showresources.h"
#include "output/stubfile.h"
#include "picshow/captionfontfiles.h"
#include "platform/error.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scene.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <system_error>
#include <thread>

namespace gf
{

namespace
{

using namespace gf::ini;

int readCount(const IniStore& store, const QString& section, const QString& key)
{
    const int n = store.readInteger(section, key, 0);
    if (n > kMaxEntries)
        throw Error(QStringLiteral("The project cannot be built: [%1] %2 is %3, more than %4.")
                        .arg(section, key)
                        .arg(n)
                        .arg(kMaxEntries));
    return std::max(n, 0);
}

bool backgroundEmbedded(const IniStore& store)
{
    return store.readInteger(section::Background, key::BackgroundMod, 1) == 2 &&
           !store.readString(section::Background, key::BackgroundImage).isEmpty();
}

// A progress bar that counts steps and never passes its total.
class Counter
{
public:
    Counter(BuildProgress& sink, int total) : m_sink(sink), m_total(total)
    {
        m_sink.setMaximum(total);
        m_sink.setPosition(0);
    }
    void advance()
    {
        m_position = std::min(m_position + 1, m_total);
        m_sink.setPosition(m_position);
    }
    void finish()
    {
        m_position = m_total;
        m_sink.setPosition(m_total);
    }

private:
    BuildProgress& m_sink;
    int m_total;
    int m_position = 0;
};

// Refuses, before anything is written, a scene without a picture and a file that does not fit
// the 32-bit size fields.
void checkSizes(const std::vector<EmbedStep>& steps, std::int64_t* total)
{
    *total = 0;
    for (const EmbedStep& s : steps) {
        if (s.path.isEmpty() && s.role == PieceRole::ScenePicture)
            throw Error(QStringLiteral("Cannot build the screen saver: scene %1 has no picture "
                                       "file.")
                            .arg(s.index + 1));
        if (s.path.isEmpty())
            continue;
        const std::int64_t size = fileSize(s.path);
        if (size > kMaxEmbeddedSize)
            throw Error(QStringLiteral("Cannot embed file %1: it is %2 bytes long, and a screen "
                                       "saver can hold files of at most %3 bytes.")
                            .arg(s.path)
                            .arg(size)
                            .arg(kMaxEmbeddedSize));
        if (size > 0)
            *total += size;
    }
}

// What an embedded file is to the project, as messages, the progress and the listing of a
// built screen saver name it: "picture of scene 2", "sound of scene 1", "music 3", "splash", ...
QString pieceWhat(const EmbedStep& s)
{
    return pieceLabel(s.role, s.index);
}

// Checks one file as checkMediaContent() says; returns whether a picture is cut short.
bool checkMediaFile(const EmbedStep& s)
{
    if (s.path.isEmpty() || s.role == PieceRole::Readme || s.role == PieceRole::Font)
        return false;
    QFile file(s.path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (s.role == PieceRole::SceneSound || s.role == PieceRole::Music) {
        const QByteArray head = file.read(qint64(kSoundSignatureBytes));
        if (soundFormatOf(head.toStdString()) == SoundFormat::None)
            throw Error(QStringLiteral("Cannot build the screen saver: the %1, %2, is not a "
                                       "sound it can play (WAV, MIDI, MP3, Ogg or FLAC).")
                            .arg(pieceWhat(s), s.path));
        return false;
    }
    file.close();
    bool cutShort = false;
    try {
        checkPictureFile(s.path, &cutShort);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Cannot build the screen saver: the %1, %2, is not a "
                                   "picture it can show. %3")
                        .arg(pieceWhat(s), s.path, e.text()));
    }
    return cutShort;
}

// Refuses, before anything is written, a file that is not what the project uses it as. A
// project may come from someone else and name any file the user can read; the build embeds
// a picture only when it reads as one by its extension's rule (a JPEG by its header, which
// keeps a build of many photos at the pace of copying them), and a sound or a piece of music only
// when its first bytes are those of a sound the players play, whatever its name. A file that
// cannot be opened is left to the copying, which says so. A picture that decodes although its
// file is damaged (a JPEG cut short) is built, with a warning.
void checkMediaContent(const std::vector<EmbedStep>& steps, BuildProgress& progress)
{
    // The files are checked on every core (a show's photos are read whole), and what is found
    // is told in the steps' order: the warnings before the first refusal.
    struct Finding {
        bool cutShort = false;
        std::exception_ptr failure;
    };
    std::vector<Finding> findings(steps.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < steps.size(); i = next++) {
            try {
                findings[i].cutShort = checkMediaFile(steps[i]);
            } catch (...) {
                findings[i].failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    const std::size_t count = std::min<std::size_t>(
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8), steps.size());
    for (std::size_t t = 1; t < count; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the threads there are do the work
        }
    }
    work();
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (findings[i].failure)
            std::rethrow_exception(findings[i].failure);
        if (findings[i].cutShort)
            progress.warning(QStringLiteral("The %1, %2, is damaged: its file ends before the "
                                            "picture does. The screen saver shows the part it "
                                            "holds and grey below.")
                                 .arg(pieceWhat(steps[i]), steps[i].path));
    }
}

// Whether `input` is, perhaps through links, the file that writing `output` replaces. The build
// deletes the output path itself, so a link there is replaced and not the file it points to.
bool replacedByOutput(const QString& input, const QString& output)
{
    const QString in = QFileInfo(input).canonicalFilePath();
    if (in.isEmpty())
        return false;
    const QFileInfo out(output);
    const QString folder = QFileInfo(out.absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && in == QDir(folder).filePath(out.fileName());
}

// Refuses, before anything is written, an output that is one of the files it is made of: the
// build would delete that file first and then have nothing to copy.
void checkOutputIsNotAnInput(const std::vector<EmbedStep>& steps, const QString& output)
{
    for (const EmbedStep& s : steps) {
        if (s.path.isEmpty() || !replacedByOutput(s.path, output))
            continue;
        throw Error(QStringLiteral("Cannot build %1: the project uses this file as its %2. "
                                   "Choose another output file.")
                        .arg(output, pieceWhat(s)));
    }
}

// Files the build created, removed again when it fails.
class Leftovers
{
public:
    void add(const QString& path) { m_paths.append(path); }
    void forget(const QString& path) { m_paths.removeAll(path); }
    void removeAll()
    {
        for (const QString& p : m_paths)
            QFile::remove(p);
        m_paths.clear();
    }

private:
    QStringList m_paths;
};

// Deletes an output before it is written. A link there goes itself, also one that points
// nowhere, so the new file never lands where the link pointed.
void removeOrFail(const QString& path)
{
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
        throw Error(
            QStringLiteral("Cannot delete file %1: it is in use or write-protected.").arg(path));
}

QString sizeText(std::int64_t size)
{
    return QString::number(size);
}

// Writes the type and size keys of an appended file into the project copy.
// The type recorded is the extension of the file appended: the picture's own, or its
// converted copy's.
void recordPiece(IniStore& copy, const EmbedStep& s, const QString& appended, std::int64_t size)
{
    const PieceKeys keys = pieceKeys(s.role, s.index);
    if (s.role == PieceRole::ScenePicture) {
        // The path stays with the author; the file's name names the scene should the
        // picture not show on another computer.
        copy.deleteKey(section::Pictures, sceneKey(s.index, SceneKey::Path));
        copy.writeString(section::Pictures, QString::fromStdString(sceneFileNameKey(s.index)),
                         QFileInfo(s.path).fileName());
    }
    if (!keys.typeKey.isEmpty())
        copy.writeString(keys.section, keys.typeKey, fileExtension(appended));
    copy.writeString(keys.section, keys.sizeKey, sizeText(size));
}

// Every key of the copy that names a file keeps the file's name only: the players and
// --extract need no more, and the folders of the author's computer (a home folder, a user
// name, a project's folder) stay with the author.
void keepOnlyFileNames(IniStore& copy)
{
    const auto strip = [&](const QString& section, const QString& key) {
        const QString value = copy.readString(section, key);
        if (value.isEmpty())
            return;
        const QString name = QString::fromStdString(fileNameOf(value.toStdString()));
        if (name != value)
            copy.writeString(section, key, name);
    };
    const auto stripPiece = [&](PieceRole role, int index) {
        const ContainerKeys keys = containerKeys(role, index);
        strip(QString::fromStdString(keys.pathSection), QString::fromStdString(keys.pathKey));
    };
    const int images = readCount(copy, section::Picture, key::ImageCount);
    for (int n = 0; n < images; ++n) {
        stripPiece(PieceRole::ScenePicture, n);
        stripPiece(PieceRole::SceneSound, n);
    }
    strip(section::PicturesDefault, defaultKey(SceneKey::Sound));
    for (const QString& music : copy.keys(section::Musics))
        strip(section::Musics, music);
    for (const PieceRole role : {PieceRole::Splash, PieceRole::Background, PieceRole::Readme,
                                 PieceRole::Banner, PieceRole::PreviewPicture})
        stripPiece(role, 0);
}

bool isPictureRole(PieceRole role)
{
    return role != PieceRole::SceneSound && role != PieceRole::Music && role != PieceRole::Readme &&
           role != PieceRole::Font;
}

// The caption fonts the show draws with, resolved as this desktop draws them. A font whose
// licence forbids embedding is replaced by the desktop's next choice, and a family no font
// draws is left to the computer that shows the screen saver; the progress is warned of both.
std::vector<CaptionFontFile> captionFontsToEmbed(const IniStore& store, BuildProgress& progress)
{
    std::vector<EngineScene> scenes;
    const int images = readCount(store, section::Picture, key::ImageCount);
    for (int n = 0; n < images; ++n)
        scenes.push_back(engineScene(Scene::read(store, n)));
    std::vector<CaptionFontFile> fonts;
    for (const CaptionFontFile& f : captionFontFilesOf(scenes)) {
        if (!f.refusedFace.isEmpty() && !f.file.isEmpty())
            progress.warning(QStringLiteral("The caption font %1 (%2) does not allow embedding: "
                                            "the screen saver carries %3 in its place.")
                                 .arg(f.family, f.refusedFace, f.face));
        if (f.file.isEmpty()) {
            progress.warning(QStringLiteral("No font of this computer can be embedded for the "
                                            "caption font %1: its captions are drawn in another "
                                            "font the screen saver carries, or in the fonts of "
                                            "the computer that shows it.")
                                 .arg(f.family));
            continue;
        }
        fonts.push_back(f);
    }
    return fonts;
}

// Fills the fields of every scene's caption from its photo: the players show the text as it is.
void fillCaptions(IniStore& copy, const IniStore& project)
{
    const int images = readCount(project, section::Picture, key::ImageCount);
    for (int n = 0; n < images; ++n) {
        const QString caption =
            project.readString(section::Pictures, sceneKey(n, SceneKey::Caption));
        if (!hasCaptionFields(caption))
            continue;
        const QString path = project.readString(section::Pictures, sceneKey(n, SceneKey::Path));
        copy.writeString(section::Pictures, sceneKey(n, SceneKey::Caption),
                         filledCaption(caption, path, n, images));
    }
}

// Records what each embedded caption font stands for, beside its type and size; `withPaths`
// names each font's file as well, for a player that reads the files themselves.
void recordFonts(IniStore& copy, const std::vector<CaptionFontFile>& fonts, bool withPaths = false)
{
    const QString section = QString::fromLatin1(kFontsSection);
    for (const QString& k : copy.keys(section))
        copy.deleteKey(section, k);
    if (fonts.empty())
        return;
    copy.writeInteger(section, QString::fromLatin1(kFontCountKey), int(fonts.size()));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const CaptionFontFile& f = fonts[i];
        const int n = int(i) + 1;
        const auto key = [n](FontKey k) { return QString::fromStdString(fontKeyName(n, k)); };
        copy.writeString(section, key(FontKey::Family), f.family);
        copy.writeBool(section, key(FontKey::Bold), f.bold);
        copy.writeBool(section, key(FontKey::Italic), f.italic);
        copy.writeString(section, key(FontKey::Face), f.face);
        copy.writeInteger(section, key(FontKey::Index), f.index);
        copy.writeBool(section, key(FontKey::Embolden), f.embolden);
        copy.writeBool(section, key(FontKey::Oblique), f.oblique);
        if (withPaths)
            copy.writeString(
                section, QString::fromStdString(containerKeys(PieceRole::Font, n).pathKey), f.file);
    }
}

// Whether a piece is a picture of a kind the players do not decode themselves.
bool needsConversion(const EmbedStep& s)
{
    return !s.path.isEmpty() && isPictureRole(s.role) && !decodedByEngine(pictureKindOf(s.path));
}

bool hasTransparentPixels(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

struct ConvertedPicture {
    QString path;
    QString format; // "PNG" or "JPEG"
};

// Decodes the picture (upright) and writes it into `folder` as a lossless PNG when it has
// transparent pixels, else as a JPEG of quality 92: kinds every player reads.
ConvertedPicture convertForPlayers(const EmbedStep& s, const QString& folder)
{
    QImage picture;
    try {
        picture = loadShowablePicture(s.path);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Cannot build the screen saver: the %1, %2, cannot be "
                                   "converted for the players. %3")
                        .arg(pieceWhat(s), s.path, e.text()));
    }
    const bool transparent = hasTransparentPixels(picture);
    ConvertedPicture converted;
    converted.format = transparent ? QStringLiteral("PNG") : QStringLiteral("JPEG");
    QTemporaryFile file(folder + QStringLiteral("glimmerfold-picture-XXXXXX") +
                        (transparent ? QStringLiteral(".png") : QStringLiteral(".jpg")));
    file.setAutoRemove(false);
    if (!file.open())
        throw Error(QStringLiteral("Cannot create file %1: %2")
                        .arg(file.fileTemplate(), file.errorString()));
    converted.path = file.fileName();
    QImageWriter writer(&file, transparent ? "png" : "jpeg");
    if (!transparent)
        writer.setQuality(92);
    const bool written = writer.write(transparent ? picture.convertToFormat(QImage::Format_ARGB32)
                                                  : picture.convertToFormat(QImage::Format_RGB32));
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(converted.path);
        throw Error(QStringLiteral("Cannot create file %1: %2")
                        .arg(converted.path, written ? file.errorString() : writer.errorString()));
    }
    return converted;
}

QString conversionFolder(const BuildRequest& r)
{
    QString folder = r.tempFolder.isEmpty() ? QDir::tempPath() : r.tempFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The steps in the order a person counts them: scenes from the first to the last (each picture
// before its sound), splash, background, music from the first entry, read-me text, banner,
// preview picture. The file holds them in the order embedSteps() gives.
std::vector<const EmbedStep*> countingOrder(const std::vector<EmbedStep>& steps)
{
    std::vector<const EmbedStep*> order;
    for (const EmbedStep& s : steps)
        order.push_back(&s);
    const auto reverseRun = [&](auto belongs) {
        auto first = std::find_if(order.begin(), order.end(), belongs);
        auto last = std::find_if_not(first, order.end(), belongs);
        std::reverse(first, last);
    };
    reverseRun([](const EmbedStep* s) {
        return s->role == PieceRole::ScenePicture || s->role == PieceRole::SceneSound;
    });
    reverseRun([](const EmbedStep* s) { return s->role == PieceRole::Music; });
    return order;
}

// A Windows program carries the show's name, version and icon in its resources (a stand-in
// program of a test, which has none, is left as it is).
QByteArray withShowResources(const QByteArray& program, const ShowIdentity& identity)
{
    if (!isWindowsProgram(program) || readProgramResources(program).empty())
        return program;
    return withProgramResources(program, showResources(identity));
}

// The picture of the icon: the preview monitor's, else the first scene's; none when neither
// decodes.
QImage iconPicture(const IniStore& project)
{
    QStringList candidates{project.readString(section::CustomizePreviewDlg, key::PreviewImage)};
    if (readCount(project, section::Picture, key::ImageCount) > 0)
        candidates << Scene::read(project, 0).path;
    for (const QString& path : candidates) {
        if (path.isEmpty())
            continue;
        try {
            return loadShowablePicture(path);
        } catch (const Error&) {
        }
    }
    return QImage();
}

ShowIdentity showIdentity(const IniStore& project, const QString& name, const QString& scrPath)
{
    ShowIdentity id;
    id.name = name;
    id.company = project.readString(section::CustomizeSettingDlg, key::Company, DefaultCompany);
    id.author = project.readString(section::CustomizeSettingDlg, key::Author, DefaultAuthor);
    id.description = QStringLiteral("%1 screen saver").arg(name);
    id.fileName = QFileInfo(scrPath).fileName();
    id.built = QDateTime::currentDateTime();
    id.picture = iconPicture(project);
    return id;
}

// Where each piece of a show goes: what each step appends (its file, or the file's converted
// copy), how long that is, and at which offset of the screen saver it lies.
struct PlacedPieces {
    std::map<const EmbedStep*, QString> appended;
    std::map<QString, QString> conversions; // picture -> its copy for the players
    std::map<const EmbedStep*, std::int64_t> offset, length;
    std::int64_t end = 0; // where the project copy follows them
};

// Converts the pictures the players do not decode (in the order people count them, each
// picture used by several scenes once), and places the pieces in the layout's order from
// `start` on.
PlacedPieces placePieces(const BuildRequest& r, const std::vector<EmbedStep>& steps,
                         std::int64_t start, BuildProgress& progress, Leftovers& leftovers)
{
    PlacedPieces placed;
    for (const EmbedStep* s : countingOrder(steps)) {
        if (s->path.isEmpty())
            continue;
        placed.appended[s] = s->path;
        if (!needsConversion(*s))
            continue;
        auto done = placed.conversions.find(s->path);
        if (done == placed.conversions.end()) {
            const ConvertedPicture converted = convertForPlayers(*s, conversionFolder(r));
            leftovers.add(converted.path);
            progress.converting(s->role, s->index, s->path, converted.format);
            done = placed.conversions.emplace(s->path, converted.path).first;
        }
        placed.appended[s] = done->second;
    }
    // A file that cannot be examined counts as empty: copying it says what is wrong.
    placed.end = start;
    for (const EmbedStep& s : steps) {
        if (s.path.isEmpty())
            continue;
        placed.offset[&s] = placed.end;
        placed.length[&s] = std::max<std::int64_t>(fileSize(placed.appended[&s]), 0);
        placed.end += placed.length[&s];
    }
    return placed;
}

// The project copy a show carries after its pieces: the working project with its fonts, filled
// captions, pieces and build time recorded and only the names of its files. Made in the
// request's project copy file, which is removed again.
QByteArray projectCopy(const BuildRequest& r, const std::vector<EmbedStep>& steps,
                       const std::vector<CaptionFontFile>& fonts, const PlacedPieces& placed,
                       Leftovers& leftovers)
{
    IniStore::removeFile(r.projectCopyFile);
    leftovers.add(r.projectCopyFile);
    writeWholeFile(r.projectCopyFile, readWholeFile(r.workingProjectFile));
    {
        IniBatch batch;
        IniStore copy(r.projectCopyFile);
        recordFonts(copy, fonts);
        fillCaptions(copy, IniStore(r.workingProjectFile));
        for (const EmbedStep& s : steps)
            if (!s.path.isEmpty())
                recordPiece(copy, s, placed.appended.at(&s), placed.length.at(&s));
        keepOnlyFileNames(copy);
        copy.writeString(section::Identify, key::Id, buildTimeStamp());
        batch.commit();
    }
    IniStore(r.projectCopyFile).flush();
    const QByteArray ini = readWholeFile(r.projectCopyFile);
    IniStore::removeFile(r.projectCopyFile);
    leftovers.forget(r.projectCopyFile);
    return ini;
}

// What follows the project copy: its length and the trailer 1.
QByteArray projectTrailer(const QByteArray& ini)
{
    return int32LE(std::int32_t(ini.size())) + int32LE(kTrailerProject);
}

// Writes the screen saver: the player program, the media files, the edited project copy, its
// length and the trailer 1. The media go into the file in the layout's order, which puts the
// last scene first; they are converted and copied in the order people count them, each to the
// place the layout gives it, so that the progress goes from the first scene to the last. A
// picture used by several scenes is converted once.
void buildScreenSaver(const BuildRequest& r, const QString& scrPath,
                      const std::vector<EmbedStep>& steps,
                      const std::vector<CaptionFontFile>& fonts, int total, BuildProgress& progress,
                      Leftovers& leftovers, const ShowIdentity& identity)
{
    Counter counter(progress, total);

    removeOrFail(scrPath);
    // Without a player stub the file holds the show alone, as a web page carries it.
    const QByteArray player = r.playerStubFile.isEmpty()
                                  ? QByteArray()
                                  : withShowResources(loadStub(r.playerStubFile), identity);
    leftovers.add(scrPath);
    OutputFile out(scrPath);
    out.write(player);

    const PlacedPieces placed = placePieces(r, steps, out.size(), progress, leftovers);
    for (const EmbedStep* s : countingOrder(steps)) {
        if (!s->path.isEmpty()) {
            progress.appending(s->role, s->index, s->path);
            const QString& file = placed.appended.at(s);
            const std::int64_t size = out.placeFile(file, placed.offset.at(s));
            if (size != placed.length.at(s))
                throw Error(QStringLiteral("Cannot embed file %1: it changed from %2 to %3 bytes "
                                           "while it was copied.")
                                .arg(file)
                                .arg(placed.length.at(s))
                                .arg(size));
        }
        if (s->advances)
            counter.advance();
    }
    out.skipTo(placed.end);
    for (const auto& c : placed.conversions) {
        QFile::remove(c.second);
        leftovers.forget(c.second);
    }

    QByteArray ini = projectCopy(r, steps, fonts, placed, leftovers);
    const bool windows = isWindowsProgram(player);
    if (windows)
        ini.append(signingPadding(out.size() + ini.size() + 8), '\n');
    out.write(ini);
    out.write(projectTrailer(ini));
    out.close();
    if (windows)
        setProgramChecksum(scrPath);
    counter.finish();
}

// Wraps the screen saver into the installer: the installer program, the screen saver, the setup
// INI and its length.
void wrapSelfInstaller(const BuildRequest& r, const QString& scrPath, const QString& exePath,
                       const QString& screensaverName, Leftovers& leftovers, ShowIdentity identity)
{
    removeOrFail(exePath);
    identity.description = QStringLiteral("Installs the screen saver %1").arg(identity.name);
    identity.fileName = QFileInfo(exePath).fileName();
    const QByteArray installer = withShowResources(loadStub(r.setupStubFile), identity);
    leftovers.add(exePath);
    OutputFile out(exePath);
    out.write(installer);

    IniStore::removeFile(r.projectCopyFile);
    leftovers.add(r.projectCopyFile);
    const std::int64_t scrSize = out.appendFile(scrPath);
    if (scrSize > kMaxEmbeddedSize)
        throw Error(QStringLiteral("Cannot wrap %1 into an installer: the screen saver is %2 "
                                   "bytes long, more than %3.")
                        .arg(exePath)
                        .arg(scrSize)
                        .arg(kMaxEmbeddedSize));
    {
        IniBatch batch;
        IniStore setup(r.projectCopyFile);
        setup.writeString(section::Setup, key::ScreenSaverSize, sizeText(scrSize));
        setup.writeString(section::Setup, key::InstallMessage, r.messageLines.join(QString()));
        setup.writeString(section::Setup, key::InstallTitle, r.installTitle);
        setup.writeString(section::Setup, key::ScreensaverName, screensaverName);
        batch.commit();
    }
    IniStore(r.projectCopyFile).flush();
    QByteArray ini = readWholeFile(r.projectCopyFile);
    const bool windows = isWindowsProgram(installer);
    if (windows)
        ini.append(signingPadding(out.size() + ini.size() + 4), '\n');
    out.write(ini);
    out.writeInt32(std::int32_t(ini.size()));
    out.close();
    if (windows)
        setProgramChecksum(exePath);

    IniStore::removeFile(r.projectCopyFile);
    leftovers.forget(r.projectCopyFile);
    QFile::remove(scrPath);
    leftovers.forget(scrPath);
}

// Refuses, before anything is written, a certificate that cannot sign (a wrong password, a key
// that is not the certificate's, osslsigncode missing) and an output that is no Windows program:
// the player program is signed once on its own in the working folder.
void checkSigning(const BuildRequest& r, const QString& description)
{
    const QByteArray player = loadStub(r.playerStubFile);
    if (!isWindowsProgram(player))
        throw Error(QStringLiteral("Cannot sign the screen saver: only a screen saver for "
                                   "Windows can be signed."));
    QTemporaryDir work(conversionFolder(r) + QStringLiteral("glimmerfold-signing-XXXXXX"));
    if (!work.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                        .arg(conversionFolder(r), work.errorString()));
    const QString unsignedCopy = work.filePath(QStringLiteral("player.scr"));
    writeWholeFile(unsignedCopy, player);
    signProgram(r.signing, unsignedCopy, work.filePath(QStringLiteral("signed.scr")), description);
}

// A fresh, unused name for the intermediate screen saver of a self-installer.
QString intermediateScreenSaver(const BuildRequest& r)
{
    QTemporaryFile f(r.tempFolder + QStringLiteral("glimmerfold-build-XXXXXX.scr"));
    f.setAutoRemove(false);
    if (!f.open())
        throw Error(
            QStringLiteral("Cannot create file %1: %2").arg(f.fileTemplate(), f.errorString()));
    return f.fileName();
}

} // namespace

std::vector<EmbedStep> embedSteps(const IniStore& store, const QString& readmeTextFile)
{
    std::vector<EmbedStep> steps;
    const int images = readCount(store, section::Picture, key::ImageCount);
    for (int n = images - 1; n >= 0; --n) {
        const Scene scene = Scene::read(store, n);
        if (!scene.sound.isEmpty())
            steps.push_back({PieceRole::SceneSound, n, scene.sound, false});
        steps.push_back({PieceRole::ScenePicture, n, scene.path, true});
    }
    const QString splash = store.readString(section::Splash, key::SplashScreenImage);
    if (!splash.isEmpty())
        steps.push_back({PieceRole::Splash, 0, splash, true});
    if (backgroundEmbedded(store))
        steps.push_back({PieceRole::Background, 0,
                         store.readString(section::Background, key::BackgroundImage), true});
    const int music = readCount(store, section::Music, key::MusicCount);
    for (int n = music; n >= 1; --n)
        steps.push_back(
            {PieceRole::Music, n, store.readString(section::Musics, musicKey(n)), true});
    if (!readmeTextFile.isEmpty() && fileSize(readmeTextFile) > 0)
        steps.push_back({PieceRole::Readme, 0, readmeTextFile, false});
    const QString banner = store.readString(section::CustomizeSettingDlg, key::BannerFile);
    if (!banner.isEmpty())
        steps.push_back({PieceRole::Banner, 0, banner, true});
    const QString preview = store.readString(section::CustomizePreviewDlg, key::PreviewImage);
    if (!preview.isEmpty())
        steps.push_back({PieceRole::PreviewPicture, 0, preview, true});
    return steps;
}

int progressTotal(const IniStore& store)
{
    int total = readCount(store, section::Picture, key::ImageCount) +
                readCount(store, section::Music, key::MusicCount) + 1;
    if (!store.readString(section::Splash, key::SplashScreenImage).isEmpty())
        ++total;
    if (backgroundEmbedded(store))
        ++total;
    if (!store.readString(section::CustomizeSettingDlg, key::BannerFile).isEmpty())
        ++total;
    if (!store.readString(section::CustomizePreviewDlg, key::PreviewImage).isEmpty())
        ++total;
    return total;
}

void writePreviewProject(const QString& workingProjectFile, const QString& previewProjectFile,
                         BuildProgress& progress)
{
    IniStore::removeFile(previewProjectFile);
    writeWholeFile(previewProjectFile, readWholeFile(workingProjectFile));
    const IniStore project(workingProjectFile);
    const std::vector<CaptionFontFile> fonts = captionFontsToEmbed(project, progress);
    {
        IniBatch batch;
        IniStore copy(previewProjectFile);
        recordFonts(copy, fonts, true);
        fillCaptions(copy, project);
        batch.commit();
    }
    IniStore(previewProjectFile).flush();
}

QString buildTimeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

namespace
{

// A project copy of this build's own beside the requested one: two builds at once (the
// wizard, the command line, another window of the same user) never edit one copy.
QString ownProjectCopy(const QString& requested)
{
    QTemporaryFile f(requested + QStringLiteral(".XXXXXX"));
    f.setAutoRemove(false);
    if (!f.open())
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(requested, f.errorString()));
    return f.fileName();
}

// The pieces of a show, checked before anything is written.
struct CheckedPieces {
    std::vector<EmbedStep> steps;
    std::vector<CaptionFontFile> fonts;
    int total = 0;               // the progress total
    std::int64_t mediaTotal = 0; // the length of the media files
};

// The pieces of the project, the caption fonts last, after every piece a screen saver held
// before it carried fonts; refuses a file too large, one that is the output itself, a picture
// that does not decode and a sound the players do not play.
CheckedPieces checkedPieces(const BuildRequest& r, const IniStore& project, const QString& output,
                            BuildProgress& progress)
{
    CheckedPieces pieces;
    pieces.steps = embedSteps(project, r.readmeTextFile);
    pieces.fonts = captionFontsToEmbed(project, progress);
    for (std::size_t i = 0; i < pieces.fonts.size(); ++i)
        pieces.steps.push_back({PieceRole::Font, int(i) + 1, pieces.fonts[i].file, false});
    pieces.total = progressTotal(project);
    checkSizes(pieces.steps, &pieces.mediaTotal);
    checkOutputIsNotAnInput(pieces.steps, output);
    std::vector<EmbedStep> counted;
    for (const EmbedStep* s : countingOrder(pieces.steps))
        counted.push_back(*s);
    checkMediaContent(counted, progress);
    return pieces;
}

} // namespace

QString buildOutput(const BuildRequest& request, BuildProgress& progress)
{
    BuildRequest r = request;
    const bool selfInstaller = r.type == OutputType::SelfInstaller;
    const QString exePath = changeFileExtension(r.outputPath, QStringLiteral(".exe"));
    // A self-installer's screen saver is built in the temporary folder, so that a file of the
    // same name beside the output is left alone.
    const QString scrPath = selfInstaller
                                ? intermediateScreenSaver(r)
                                : changeFileExtension(r.outputPath, QStringLiteral(".scr"));

    Leftovers leftovers;
    if (selfInstaller)
        leftovers.add(scrPath);
    try {
        r.projectCopyFile = ownProjectCopy(request.projectCopyFile);
        leftovers.add(r.projectCopyFile);
        const IniStore project(r.workingProjectFile);
        const QString screensaverName = project.readString(
            section::CustomizeSettingDlg, key::ScreensaverName, DefaultScreensaverName);
        const CheckedPieces pieces =
            checkedPieces(r, project, selfInstaller ? exePath : scrPath, progress);
        const std::vector<EmbedStep>& steps = pieces.steps;
        const std::vector<CaptionFontFile>& fonts = pieces.fonts;
        const int total = pieces.total;
        const std::int64_t mediaTotal = pieces.mediaTotal;
        if (selfInstaller && mediaTotal > kMaxEmbeddedSize)
            throw Error(QStringLiteral("Cannot build %1: the media files come to %2 bytes, and "
                                       "an installer can hold a screen saver of at most %3 "
                                       "bytes.")
                            .arg(exePath)
                            .arg(mediaTotal)
                            .arg(kMaxEmbeddedSize));

        if (r.signing.wanted())
            checkSigning(r, screensaverName);

        ShowIdentity identity;
        if (!r.playerStubFile.isEmpty())
            identity = showIdentity(project, screensaverName, scrPath);
        if (selfInstaller)
            identity.fileName =
                QFileInfo(changeFileExtension(exePath, QStringLiteral(".scr"))).fileName();
        buildScreenSaver(r, scrPath, steps, fonts, total, progress, leftovers, identity);
        if (r.signing.wanted())
            signProgramInPlace(r.signing, scrPath, conversionFolder(r), screensaverName);
        if (!selfInstaller) {
            makeExecutable(scrPath);
            progress.setPosition(total);
            return scrPath;
        }
        wrapSelfInstaller(r, scrPath, exePath, screensaverName, leftovers, identity);
        if (r.signing.wanted())
            signProgramInPlace(r.signing, exePath, conversionFolder(r), screensaverName);
        makeExecutable(exePath);
        progress.setPosition(total);
        return exePath;
    } catch (...) {
        leftovers.removeAll();
        IniStore::removeFile(r.projectCopyFile);
        throw;
    }
}

ShowLayout planShow(const BuildRequest& request, BuildProgress& progress)
{
    BuildRequest r = request;
    Leftovers leftovers;
    try {
        r.projectCopyFile = ownProjectCopy(request.projectCopyFile);
        leftovers.add(r.projectCopyFile);
        const IniStore project(r.workingProjectFile);
        const CheckedPieces pieces = checkedPieces(r, project, r.outputPath, progress);
        Counter counter(progress, pieces.total);
        const PlacedPieces placed = placePieces(r, pieces.steps, 0, progress, leftovers);
        for (const EmbedStep* s : countingOrder(pieces.steps)) {
            if (!s->path.isEmpty())
                progress.appending(s->role, s->index, s->path);
            if (s->advances)
                counter.advance();
        }
        ShowLayout layout;
        for (const EmbedStep& s : pieces.steps)
            if (!s.path.isEmpty())
                layout.addFile(placed.appended.at(&s), placed.length.at(&s));
        const QByteArray ini = projectCopy(r, pieces.steps, pieces.fonts, placed, leftovers);
        layout.addBytes(ini + projectTrailer(ini));
        counter.finish();
        return layout;
    } catch (...) {
        leftovers.removeAll();
        IniStore::removeFile(r.projectCopyFile);
        throw;
    }
}

} // namespace gf
