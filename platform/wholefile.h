#pragma once

#include <QByteArray>
#include <QString>

namespace gf
{

// Reads a whole file; throws gf::Error "Cannot open file <path>: <cause>".
QByteArray readWholeFile(const QString& path);
// Writes a whole file through a temporary file beside it that is renamed over the target
// when complete; throws gf::Error "Cannot create file <path>: <cause>" and leaves an existing
// target untouched on failure.
void writeWholeFile(const QString& path, const QByteArray& data);

} // namespace gf
