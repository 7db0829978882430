/*
 * Wraps the engine's Container in a Qt reader that owns its QtReadableFile and rethrows each
 * EngineError as a gf::Error with the same text. Pieces are located from the embedded INI, given
 * either as the tool's IniStore or as the engine's ProfileIni; each is adapted into the same
 * lookup. Pieces are then converted field by field between the engine's form and the tool's.
 * copyOut streams a checked stretch into a new file. The self-installer helpers, the extension
 * test and the piece file name pass straight through to the engine.
 */
#include "output/containerreader.h"

#include "engine/profileini.h"

#include "engine/error.h"
#include "platform/error.h"
#include "platform/qtreadablefile.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QFile>
#include <QSaveFile>
#include <optional>
#include <vector>

namespace gf
{

namespace
{

using namespace gf::ini;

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

std::string nameOf(const QString& path)
{
    return path.toStdString();
}

// The embedded INI seen through the tool's store.
IniLookup lookupIn(const IniStore& ini)
{
    // An absent key gives std::nullopt rather than an empty string. The lambda holds `ini` by
    // reference, so it must not outlive the store; locatePieces uses it only within the call.
    return
        [&ini](const std::string& section, const std::string& key) -> std::optional<std::string> {
            const QString s = QString::fromStdString(section), k = QString::fromStdString(key);
            if (!ini.valueExists(s, k))
                return std::nullopt;
            return ini.readString(s, k).toStdString();
        };
}

// The embedded INI as the engine's profile reader parsed it.
IniLookup lookupIn(const ProfileIni& ini)
{
    // This is the same lookup over the engine's parsed INI: hasKey decides whether there is a
    // value at all.
    return
        [&ini](const std::string& section, const std::string& key) -> std::optional<std::string> {
            if (!ini.hasKey(section, key))
                return std::nullopt;
            return ini.readString(section, key);
        };
}

ContainerPiece toQt(const EmbeddedPiece& p)
{
    return {p.role, p.index, QString::fromStdString(p.type), p.offset, p.size};
}

std::vector<ContainerPiece> toQt(const std::vector<EmbeddedPiece>& pieces)
{
    std::vector<ContainerPiece> out;
    out.reserve(pieces.size());
    for (const EmbeddedPiece& p : pieces)
        out.push_back(toQt(p));
    return out;
}

EmbeddedPiece toEngine(const ContainerPiece& p)
{
    return {p.role, p.index, p.type.toStdString(), p.offset, p.size};
}

} // namespace

namespace
{

// "Cannot open file <path>: <reason>".
QString describeFileError(const char* verb, const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot %1 file %2: %3").arg(QLatin1String(verb), path, reason);
}

} // namespace

ContainerReader::ContainerReader(const QString& path, std::int64_t begin, std::int64_t length)
    : m_path(path), m_file(std::make_unique<QtReadableFile>(path, describeFileError))
{
    // The container reads through *m_file. Because m_container is declared after m_file, it is
    // destroyed first, while the file is still open.
    m_container = translated(
        [&] { return std::make_unique<Container>(*m_file, nameOf(path), begin, length); });
}

ContainerReader::~ContainerReader() = default;

std::int32_t ContainerReader::trailer() const
{
    return m_container->trailer();
}

std::int64_t ContainerReader::iniOffset() const
{
    return m_container->iniOffset();
}

std::int64_t ContainerReader::iniLength() const
{
    return m_container->iniLength();
}

QByteArray ContainerReader::iniText()
{
    return translated([&] { return QByteArray::fromStdString(m_container->iniText()); });
}

QByteArray ContainerReader::read(std::int64_t offset, std::int64_t size)
{
    return translated([&] { return QByteArray::fromStdString(m_container->read(offset, size)); });
}

void ContainerReader::copyOut(std::int64_t offset, std::int64_t size, const QString& destination)
{
    // The stretch is checked against the container before the destination is created, so a bad
    // stretch leaves no file.
    translated([&] { m_container->checkPiece(offset, size); });
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(
            QStringLiteral("Cannot create file %1: %2").arg(destination, out.errorString()));
    std::vector<char> buffer(std::size_t(std::min(size, kCopyBuffer)));
    std::int64_t left = size;
    while (left > 0) {
        const std::size_t chunk = std::size_t(std::min<std::int64_t>(left, buffer.size()));
        // A short read stops the copy and names the end of the stretch. For example, 100 bytes at
        // 50 in a 120-byte file report "before byte 150".
        if (m_file->readAt(offset + size - left, buffer.data(), chunk) != chunk)
            throw Error(QStringLiteral("Cannot read file %1: it ends before byte %2")
                            .arg(m_path)
                            .arg(offset + size));
        writeAllTo(out.handle(), buffer.data(), std::int64_t(chunk), destination);
        left -= std::int64_t(chunk);
    }
    // Nothing replaces the destination until commit, so any throw above discards the partial copy.
    if (!out.commit())
        throw Error(QStringLiteral("Cannot write file %1: %2").arg(destination, out.errorString()));
}

std::vector<ContainerPiece> ContainerReader::locatePieces(const IniStore& ini) const
{
    return toQt(translated([&] { return m_container->locatePieces(lookupIn(ini)); }));
}

std::vector<ContainerPiece> ContainerReader::locatePieces(const ProfileIni& ini) const
{
    return toQt(translated([&] { return m_container->locatePieces(lookupIn(ini)); }));
}

std::int64_t ContainerReader::playerLength(const std::vector<ContainerPiece>& pieces) const
{
    std::vector<EmbeddedPiece> engine;
    // Only the first piece in file order is passed, because the player ends where that piece
    // begins. An empty list reaches the engine empty.
    if (!pieces.empty())
        engine.push_back(toEngine(pieces.front()));
    return m_container->playerLength(engine);
}

SelfInstallerLayout readSelfInstaller(const QString& path)
{
    QtReadableFile file(path, describeFileError);
    const InstallerLayout engine =
        translated([&] { return readInstallerLayout(file, nameOf(path)); });
    // screenSaverOffset and screenSaverSize stay 0 here until placeScreenSaver() fills them.
    SelfInstallerLayout layout;
    layout.iniOffset = engine.iniOffset;
    layout.iniLength = engine.iniLength;
    layout.iniText = QByteArray::fromStdString(engine.iniText);
    return layout;
}

void placeScreenSaver(SelfInstallerLayout& layout, const QString& path,
                      const QString& screenSaverSizeText)
{
    // Only the INI's place is handed to the engine, which works out the screen saver's size and
    // offset from it and the ScreenSaverSize text.
    InstallerLayout engine;
    engine.iniOffset = layout.iniOffset;
    engine.iniLength = layout.iniLength;
    translated([&] {
        placeInstalledScreenSaver(engine, nameOf(path), screenSaverSizeText.toStdString());
    });
    layout.screenSaverSize = engine.screenSaverSize;
    layout.screenSaverOffset = engine.screenSaverOffset;
}

bool isPlainExtension(const QString& type)
{
    return isPlainExtensionText(type.toStdString());
}

QString pieceFileName(const ContainerPiece& piece)
{
    // The piece goes back to the engine's form, so the name follows the engine's own naming rules.
    return QString::fromStdString(pieceFileNameText(toEngine(piece)));
}

} // namespace gf
