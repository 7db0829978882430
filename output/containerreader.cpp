#include "output/containerreader.h"

#include "output/littleendian.h"
#include "platform/error.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QSaveFile>
#include <vector>

namespace gf
{

namespace
{

using namespace gf::ini;

constexpr std::int64_t kCopyBuffer = 1024 * 1024;

QString notOurs(const QString& path)
{
    return QStringLiteral("%1 is not a screen saver made by Glimmerfold, or it is damaged or "
                          "truncated: ")
        .arg(path);
}

QString notOurInstaller(const QString& path)
{
    return QStringLiteral("%1 is not an installer made by Glimmerfold, or it is damaged or "
                          "truncated: ")
        .arg(path);
}

// A size key's value: -1 when the key is missing, -2 when it does not hold a length.
std::int64_t sizeValue(const IniStore& ini, const QString& section, const QString& key)
{
    if (!ini.valueExists(section, key))
        return -1;
    int v = 0;
    if (!parseIniInteger(ini.readString(section, key), &v) || v < 0)
        return -2;
    return v;
}

int countValue(const IniStore& ini, const QString& section, const QString& key, const QString& path)
{
    const int n = ini.readInteger(section, key, 0);
    if (n > kMaxEntries)
        throw Error(notOurs(path) + QStringLiteral("[%1] %2 is %3.").arg(section, key).arg(n));
    return std::max(n, 0);
}

} // namespace

ContainerReader::ContainerReader(const QString& path, std::int64_t begin, std::int64_t length)
    : m_path(path), m_file(path), m_inner(begin != 0 || length >= 0)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(path, m_file.errorString()));
    const std::int64_t fileLength = m_file.size();
    if (begin < 0 || begin > fileLength || (length >= 0 && length > fileLength - begin))
        damaged(QStringLiteral("the screen saver would reach beyond the end of the file."));
    m_begin = begin;
    m_end = length < 0 ? fileLength : begin + length;

    if (m_end - m_begin < 4)
        damaged(QStringLiteral("it is only %1 bytes long.").arg(m_end - m_begin));
    m_trailer = readInt32LE(read(m_end - 4, 4).constData());
    if (m_trailer == kTrailerBare)
        return;
    if (m_trailer != kTrailerProject)
        damaged(
            QStringLiteral("its last four bytes hold %1, where 0 or 1 belongs.").arg(m_trailer));
    if (m_end - m_begin < 8)
        damaged(QStringLiteral("it ends before the length of its project."));
    m_iniLength = readInt32LE(read(m_end - 8, 4).constData());
    if (m_iniLength < 0 || m_iniLength > m_end - 8 - m_begin)
        damaged(QStringLiteral("it announces a project of %1 bytes, but holds only %2 bytes "
                               "before that.")
                    .arg(m_iniLength)
                    .arg(m_end - 8 - m_begin));
    m_iniOffset = m_end - 8 - m_iniLength;
}

void ContainerReader::damaged(const QString& why) const
{
    // The screen saver inside an installer is named as such: the installer itself was read
    // whole, it is what it carries that is broken.
    if (m_inner)
        throw Error(QStringLiteral("%1 is damaged: the screen saver inside it is damaged or "
                                   "truncated: ")
                        .arg(m_path) +
                    why);
    throw Error(notOurs(m_path) + why);
}

QByteArray ContainerReader::iniText()
{
    if (!hasProject())
        return QByteArray();
    return read(m_iniOffset, m_iniLength);
}

QByteArray ContainerReader::read(std::int64_t offset, std::int64_t size)
{
    if (offset < m_begin || size < 0 || size > m_end - offset)
        damaged(
            QStringLiteral("a read of %1 bytes at %2 would leave the file.").arg(size).arg(offset));
    QByteArray bytes;
    if (!m_file.seek(offset) || (bytes = m_file.read(size)).size() != size)
        throw Error(QStringLiteral("Cannot read file %1: %2").arg(m_path, m_file.errorString()));
    return bytes;
}

void ContainerReader::copyOut(std::int64_t offset, std::int64_t size, const QString& destination)
{
    if (offset < m_begin || size < 0 || size > m_end - offset)
        damaged(QStringLiteral("a piece of %1 bytes at %2 would leave the file.")
                    .arg(size)
                    .arg(offset));
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(
            QStringLiteral("Cannot create file %1: %2").arg(destination, out.errorString()));
    if (!m_file.seek(offset))
        throw Error(QStringLiteral("Cannot read file %1: %2").arg(m_path, m_file.errorString()));
    std::vector<char> buffer(std::size_t(std::min(size, kCopyBuffer)));
    std::int64_t left = size;
    while (left > 0) {
        const std::int64_t chunk = std::min<std::int64_t>(left, std::int64_t(buffer.size()));
        if (m_file.read(buffer.data(), chunk) != chunk)
            throw Error(
                QStringLiteral("Cannot read file %1: %2").arg(m_path, m_file.errorString()));
        writeAllTo(out.handle(), buffer.data(), chunk, destination);
        left -= chunk;
    }
    if (!out.commit())
        throw Error(QStringLiteral("Cannot write file %1: %2").arg(destination, out.errorString()));
}

std::vector<ContainerPiece> ContainerReader::locatePieces(const IniStore& ini) const
{
    std::vector<ContainerPiece> backwards;
    if (!hasProject())
        return backwards;

    // The pieces, walking back from the start of the INI.
    struct Candidate {
        PieceRole role;
        int index;
    };
    std::vector<Candidate> order;
    order.push_back({PieceRole::PreviewPicture, 0});
    order.push_back({PieceRole::Banner, 0});
    order.push_back({PieceRole::Readme, 0});
    const int music = countValue(ini, section::Music, key::MusicCount, m_path);
    for (int n = 1; n <= music; ++n)
        order.push_back({PieceRole::Music, n});
    order.push_back({PieceRole::Background, 0});
    order.push_back({PieceRole::Splash, 0});
    const int images = countValue(ini, section::Picture, key::ImageCount, m_path);
    for (int n = 0; n < images; ++n) {
        order.push_back({PieceRole::ScenePicture, n});
        order.push_back({PieceRole::SceneSound, n});
    }

    std::int64_t start = m_iniOffset;
    for (const Candidate& c : order) {
        const PieceKeys keys = pieceKeys(c.role, c.index);
        const std::int64_t size = sizeValue(ini, keys.section, keys.sizeKey);
        if (size == -1)
            continue;
        if (size == -2)
            damaged(
                QStringLiteral("[%1] %2 does not hold a length.").arg(keys.section, keys.sizeKey));
        if (size > start - m_begin)
            damaged(QStringLiteral("its embedded files add up to more than the file holds (%1 "
                                   "of %2 bytes).")
                        .arg(keys.sizeKey)
                        .arg(size));
        start -= size;
        const QString type =
            keys.typeKey.isEmpty() ? QString() : ini.readString(keys.section, keys.typeKey);
        backwards.push_back({c.role, c.index, type, start, size});
    }
    return std::vector<ContainerPiece>(backwards.rbegin(), backwards.rend());
}

std::int64_t ContainerReader::playerLength(const std::vector<ContainerPiece>& pieces) const
{
    const std::int64_t firstEmbedded =
        pieces.empty() ? (hasProject() ? m_iniOffset : m_end - 4) : pieces.front().offset;
    return firstEmbedded - m_begin;
}

SelfInstallerLayout readSelfInstaller(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(path, f.errorString()));
    const QString bad = notOurInstaller(path);
    const std::int64_t length = f.size();
    if (length < 4)
        throw Error(bad + QStringLiteral("it is only %1 bytes long.").arg(length));
    SelfInstallerLayout layout;
    if (!f.seek(length - 4))
        throw Error(QStringLiteral("Cannot read file %1: %2").arg(path, f.errorString()));
    const QByteArray tail = f.read(4);
    if (tail.size() != 4)
        throw Error(QStringLiteral("Cannot read file %1: %2").arg(path, f.errorString()));
    layout.iniLength = readInt32LE(tail.constData());
    if (layout.iniLength < 0 || layout.iniLength > length - 4)
        throw Error(bad + QStringLiteral("it announces setup information of %1 bytes, but holds "
                                         "only %2 bytes before that.")
                              .arg(layout.iniLength)
                              .arg(length - 4));
    layout.iniOffset = length - 4 - layout.iniLength;
    if (!f.seek(layout.iniOffset))
        throw Error(QStringLiteral("Cannot read file %1: %2").arg(path, f.errorString()));
    layout.iniText = f.read(layout.iniLength);
    if (layout.iniText.size() != layout.iniLength)
        throw Error(QStringLiteral("Cannot read file %1: %2").arg(path, f.errorString()));
    return layout;
}

void placeScreenSaver(SelfInstallerLayout& layout, const QString& path,
                      const QString& screenSaverSizeText)
{
    const QString bad = notOurInstaller(path);
    int size = 0;
    if (!parseIniInteger(screenSaverSizeText, &size) || size < 0)
        throw Error(bad + QStringLiteral("its screen-saver size \"%1\" is not a length.")
                              .arg(screenSaverSizeText));
    if (size > layout.iniOffset)
        throw Error(bad + QStringLiteral("it announces a screen saver of %1 bytes, but holds "
                                         "only %2 bytes before its setup information.")
                              .arg(size)
                              .arg(layout.iniOffset));
    layout.screenSaverSize = size;
    layout.screenSaverOffset = layout.iniOffset - size;
}

bool isPlainExtension(const QString& type)
{
    if (type.size() < 2 || type.size() > kMaxExtensionLength + 1 || type[0] != QLatin1Char('.'))
        return false;
    for (qsizetype i = 1; i < type.size(); ++i) {
        const char16_t c = type[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

QString pieceFileName(const ContainerPiece& piece)
{
    // The recorded type comes from the file: only a plain extension is used. The name before
    // the dot says role and number and holds no dot itself, so no two pieces share a name.
    QString ext = isPlainExtension(piece.type) ? piece.type : QString();
    if (piece.role == PieceRole::Readme)
        ext = QStringLiteral(".txt");
    const QString n = QString::number(piece.index);
    switch (piece.role) {
    case PieceRole::SceneSound:
        return QStringLiteral("scene") + n + QStringLiteral("-sound") + ext;
    case PieceRole::ScenePicture:
        return QStringLiteral("scene") + n + QStringLiteral("-picture") + ext;
    case PieceRole::Splash:
        return QStringLiteral("splash") + ext;
    case PieceRole::Background:
        return QStringLiteral("background") + ext;
    case PieceRole::Music:
        return QStringLiteral("music") + n + ext;
    case PieceRole::Readme:
        return QStringLiteral("readme") + ext;
    case PieceRole::Banner:
        return QStringLiteral("banner") + ext;
    case PieceRole::PreviewPicture:
        return QStringLiteral("preview") + ext;
    }
    return QString();
}

} // namespace gf
