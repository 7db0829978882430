#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace gf
{

// Whether a program image is a Windows program (a PE file), which a build pads for signing and
// whose checksum it sets.
bool isWindowsProgram(const QByteArray& image);

// The zero bytes a Windows program of `length` bytes needs at its end to be signed without
// padding: signing puts the certificate table at a multiple of eight bytes, and a screen saver
// or installer must still end in its own last four bytes.
int signingPadding(std::int64_t length);

// Writes the PE checksum of the Windows program at `path` into its optional header: the file's
// 16-bit words added with end-around carry (the checksum field counted as zero), plus the
// file's length. Throws gf::Error naming the file when it cannot be read or written, or is no
// Windows program.
void setProgramChecksum(const QString& path);

} // namespace gf
