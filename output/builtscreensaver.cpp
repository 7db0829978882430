/*
 * Opens a built screen saver, or a stretch of a larger file, with Qt and hands it to the engine's
 * ScreenSaverReader. Each EngineError is rethrown as a gf::Error with the same text. A preview's
 * project file can supply the settings, and the files it names are opened through the Qt opener.
 * The self-installer helpers copy the engine's installer layout into the Qt struct in two steps:
 * first the setup INI, then, given ScreenSaverSize, the screen saver's place.
 */
#include "output/builtscreensaver.h"

#include "engine/error.h"
#include "platform/error.h"
#include "platform/wholefile.h"

#include <QSaveFile>
#include <algorithm>
#include <vector>

namespace gf
{

namespace
{

// The copy buffer is at most 1 MiB; a smaller stretch gets a buffer exactly its own size, and a
// stretch of size 0 gets none.
constexpr std::int64_t kCopyBuffer = 1024 * 1024;

// The engine's errors carry the file's name already; they reach the user as they are.
template <typename F> auto translated(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const EngineError& e) {
        throw Error(QString::fromStdString(e.text()));
    }
}

// "Cannot open file <path>: <reason>".
QString describeFileError(const char* verb, const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot %1 file %2: %3").arg(QLatin1String(verb), path, reason);
}

} // namespace

BuiltScreenSaver::BuiltScreenSaver(const QString& path, std::int64_t begin, std::int64_t length)
    : m_path(path), m_file(path, describeFileError)
{
    // m_file is declared before m_reader, so the file is open when the reader is made over it and
    // stays open until the reader is destroyed.
    m_reader = translated([&] {
        return std::make_unique<ScreenSaverReader>(m_file, path.toStdString(), begin, length);
    });
}

std::unique_ptr<ReadableFile> BuiltScreenSaver::QtOpener::open(const std::string& path)
{
    return std::make_unique<QtReadableFile>(QString::fromStdString(path), describeFileError);
}

void BuiltScreenSaver::useProjectFile(const QString& projectFile)
{
    m_reader->useProjectFile(readWholeFile(projectFile).toStdString(), projectFile.toStdString(),
                             m_opener);
}

void BuiltScreenSaver::copyOut(std::int64_t offset, std::int64_t size, const QString& destination)
{
    // The stretch is checked before the destination is created, so a stretch outside the screen
    // saver leaves no file behind.
    translated([&] { m_reader->container().checkPiece(offset, size); });
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(
            QStringLiteral("Cannot create file %1: %2").arg(destination, out.errorString()));
    std::vector<char> buffer(std::size_t(std::min(size, kCopyBuffer)));
    std::int64_t left = size;
    while (left > 0) {
        const std::size_t chunk = std::size_t(std::min<std::int64_t>(left, buffer.size()));
        // Each read starts at offset + size - left, so a 3 MiB stretch is read at offset, offset +
        // 1 MiB and offset + 2 MiB.
        if (m_file.readAt(offset + size - left, buffer.data(), chunk) != chunk)
            throw Error(QStringLiteral("Cannot read file %1: it ends before byte %2")
                            .arg(m_path)
                            .arg(offset + size));
        writeAllTo(out.handle(), buffer.data(), std::int64_t(chunk), destination);
        left -= std::int64_t(chunk);
    }
    // QSaveFile only replaces the destination on commit, so a throw anywhere above leaves no
    // partial file.
    if (!out.commit())
        throw Error(QStringLiteral("Cannot write file %1: %2").arg(destination, out.errorString()));
}

SelfInstallerLayout readSelfInstaller(const QString& path)
{
    QtReadableFile file(path, describeFileError);
    const InstallerLayout engine =
        translated([&] { return readInstallerLayout(file, path.toStdString()); });
    SelfInstallerLayout layout;
    layout.iniOffset = engine.iniOffset;
    layout.iniLength = engine.iniLength;
    layout.iniText = QByteArray::fromStdString(engine.iniText);
    return layout;
}

void placeScreenSaver(SelfInstallerLayout& layout, const QString& path,
                      const QString& screenSaverSizeText)
{
    InstallerLayout engine;
    engine.iniOffset = layout.iniOffset;
    engine.iniLength = layout.iniLength;
    translated([&] {
        placeInstalledScreenSaver(engine, path.toStdString(), screenSaverSizeText.toStdString());
    });
    layout.screenSaverSize = engine.screenSaverSize;
    layout.screenSaverOffset = engine.screenSaverOffset;
}

} // namespace gf
