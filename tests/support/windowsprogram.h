#pragma once

#include <cstdint>
#include <string>

namespace gf::test
{

// The smallest Windows program a signing tool takes: a 512-byte header (MS-DOS stub pointing at
// "PE\0\0", an x86-64 COFF header and a PE32+ optional header with 16 data directories) and
// `body` after it, in the file but in no section.
inline std::string windowsProgram(const std::string& body = std::string(64, 'W'))
{
    std::string b(0x200, '\0');
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + std::size_t(i)] = char(v >> (8 * i) & 0xff);
    };
    b[0] = 'M';
    b[1] = 'Z';
    put(0x3c, 0x40, 4);
    b.replace(0x40, 4, std::string("PE\0\0", 4));
    put(0x44, 0x8664, 2);     // machine
    put(0x44 + 16, 240, 2);   // size of the optional header
    put(0x44 + 18, 0x22, 2);  // an executable image for large addresses
    put(0x58, 0x20b, 2);      // PE32+
    put(0x58 + 60, 0x200, 4); // size of the headers
    put(0x58 + 108, 16, 4);   // data directories
    return b + body;
}

// Where windowsProgram() keeps its security directory (offset, size) and its checksum.
inline constexpr std::size_t kSecurityDirectoryAt = 0x58 + 112 + 4 * 8;
inline constexpr std::size_t kChecksumAt = 0x58 + 64;

// `program` as a signature leaves it: zero bytes up to a multiple of eight, then a certificate
// table of `tableSize` bytes, which the security directory points at.
inline std::string signedLike(std::string program, std::size_t tableSize = 40)
{
    program.append((8 - program.size() % 8) % 8, '\0');
    const std::uint32_t offset = std::uint32_t(program.size());
    for (int i = 0; i < 4; ++i) {
        program[kSecurityDirectoryAt + std::size_t(i)] = char(offset >> (8 * i) & 0xff);
        program[kSecurityDirectoryAt + 4 + std::size_t(i)] =
            char(std::uint32_t(tableSize) >> (8 * i) & 0xff);
    }
    return program + std::string(tableSize, 'C');
}

} // namespace gf::test
