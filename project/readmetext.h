#pragma once

#include <QByteArray>
#include <QString>

namespace gf
{

// A readme text file larger than this is no readme: reading it would only stall the window
// that shows it.
inline constexpr qint64 kMaxReadmeBytes = 1024 * 1024;

// Readme text as people save it: UTF-8, one leading byte-order mark dropped, or Latin-1 when
// the bytes are not valid UTF-8. Never more characters than bytes.
QString readReadmeText(const QByteArray& bytes);

// The text of a readme text file, decoded as above. Throws gf::Error naming the file when it
// cannot be read or holds more than kMaxReadmeBytes bytes.
QString readReadmeTextFile(const QString& path);

} // namespace gf
