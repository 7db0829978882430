#include "platform/wholefile.h"

#include "platform/error.h"

#include <QFile>
#include <QSaveFile>

namespace gf
{

QByteArray readWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(path, f.errorString()));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot open file %1: %2").arg(path, f.errorString()));
    return data;
}

void writeWholeFile(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(path, f.errorString()));
    if (f.write(data) != data.size() || !f.commit())
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(path, f.errorString()));
}

} // namespace gf
