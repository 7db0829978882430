#include "project/readmetext.h"

#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace gf
{

QString readReadmeText(const QByteArray& bytes)
{
    // The decoder keeps the mark, so exactly one is dropped here, as QString::fromUtf8 does.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

QString readReadmeTextFile(const QString& path)
{
    if (QFileInfo(path).isDir())
        throw Error(QStringLiteral("Cannot open file %1: it is a folder.").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(path, f.errorString()));
    // One byte past the bound tells a file that is too large, also one whose size the system
    // does not know beforehand (a pipe).
    const QByteArray bytes = f.read(kMaxReadmeBytes + 1);
    if (f.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(path, f.errorString()));
    if (bytes.size() > kMaxReadmeBytes)
        throw Error(QStringLiteral("%1 is too large for a readme text: it has %2 bytes, a "
                                   "readme text at most %3.")
                        .arg(path)
                        .arg(std::max<qint64>(f.size(), bytes.size()))
                        .arg(kMaxReadmeBytes));
    return readReadmeText(bytes);
}

} // namespace gf
