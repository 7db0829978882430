/*
 * Implements the project-file stream cipher and its whole-file wrappers. Both directions start a
 * 16-bit state at the key, XOR each byte with the state's high byte, and feed the enciphered byte
 * back into the state through nextState. Because encipher feeds its output byte and decipher its
 * input byte, both walk the same sequence of states.
 */
#include "project/projectcipher.h"

#include "platform/wholefile.h"

namespace gf
{

namespace
{
inline std::uint16_t nextState(std::uint8_t c, std::uint16_t s)
{
    // The sum and product are taken in 32 bits and cut to 16 by the cast, so the state wraps
    // modulo 65536.
    return static_cast<std::uint16_t>((std::uint32_t(c) + s) * 27430u + 95372u);
}
} // namespace

QByteArray encipher(const QByteArray& plain, std::uint16_t key)
{
    // Every byte is written in the loop, so the buffer needs no initial fill; an empty input gives
    // an empty output.
    QByteArray out(plain.size(), Qt::Uninitialized);
    std::uint16_t s = key;
    const auto* in = reinterpret_cast<const std::uint8_t*>(plain.constData());
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // With the key 5291, the first byte is XORed with 5291 >> 8 = 20.
        std::uint8_t c = in[i] ^ std::uint8_t(s >> 8);
        o[i] = c;
        s = nextState(c, s);
    }
    return out;
}

QByteArray decipher(const QByteArray& cipher, std::uint16_t key)
{
    QByteArray out(cipher.size(), Qt::Uninitialized);
    std::uint16_t s = key;
    const auto* in = reinterpret_cast<const std::uint8_t*>(cipher.constData());
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    for (qsizetype i = 0; i < cipher.size(); ++i) {
        std::uint8_t c = in[i];
        o[i] = c ^ std::uint8_t(s >> 8);
        // Feeding the input byte here matches encipher, which fed its output byte.
        s = nextState(c, s);
    }
    return out;
}

void encipherFile(const QString& source, const QString& destination, std::uint16_t key)
{
    writeWholeFile(destination, encipher(readWholeFile(source), key));
}

void decipherFile(const QString& source, const QString& destination, std::uint16_t key)
{
    writeWholeFile(destination, decipher(readWholeFile(source), key));
}

} // namespace gf
