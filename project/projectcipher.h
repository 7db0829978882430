#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace gf
{

// The project-file cipher: every byte is XORed with the high byte of a 16-bit running state
// that starts at the key and is fed by the enciphered byte, so both directions walk the same
// state. The output has exactly the length of the input.
inline constexpr std::uint16_t kProjectKey = 5291;

QByteArray encipher(const QByteArray& plain, std::uint16_t key = kProjectKey);
QByteArray decipher(const QByteArray& cipher, std::uint16_t key = kProjectKey);

// Reads the whole source and writes the whole destination, replacing it. Throws gf::Error
// naming the file that could not be read or written. The destination is replaced only once
// its new contents are complete.
void encipherFile(const QString& source, const QString& destination,
                  std::uint16_t key = kProjectKey);
void decipherFile(const QString& source, const QString& destination,
                  std::uint16_t key = kProjectKey);

} // namespace gf
