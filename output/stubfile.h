#pragma once

#include <QByteArray>
#include <QString>

namespace gf
{

// A stub file (SS.dat, ST.dat) holds a packed program image: the 32-bit little-endian length
// N of the image, then a zlib stream that inflates to exactly those N bytes.

// The stub files of the running program: beside it, or in the data folder of its installed tree
// (<prefix>/share/glimmerfold).
QString playerStubFile(); // SS.dat: the screen-saver player
QString setupStubFile();  // ST.dat: the installer

// Packs a program image into the bytes of a stub file.
QByteArray packStub(const QByteArray& image);

// Unpacks the bytes of a stub file in place: afterwards `stream` holds the program image.
// A stream shorter than its announced length, a damaged zlib stream or a length that cannot
// be right throw gf::Error naming `name` and the cause.
void unpackStub(QByteArray& stream, const QString& name);

// Reads a stub file and returns its program image; a missing or unreadable file throws
// gf::Error "Cannot open file <path>: <cause>".
QByteArray loadStub(const QString& path);

} // namespace gf
