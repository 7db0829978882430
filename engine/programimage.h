#pragma once

#include "engine/files.h"

#include <cstdint>
#include <optional>

namespace gf
{

// The headers of a Windows program (a PE file: an MS-DOS stub whose offset 0x3C points at the
// "PE\0\0" signature, the COFF header and the optional header) as far as a file that carries
// data after the program needs them: where the image's checksum is kept, and where the
// certificate table of an Authenticode signature lies. A signed program ends in its certificate
// table; what was appended to the program lies before it.
struct ProgramImage {
    std::int64_t checksumOffset = 0;          // the optional header's CheckSum, 4 bytes
    std::int64_t securityDirectoryOffset = 0; // the security data directory: offset, size
    std::int64_t certificatesOffset = 0;      // the certificate table (0: not signed)
    std::int64_t certificatesSize = 0;
};

// The headers of the program in the stretch begin..end of `file` (offsets from the start of
// the file), or nothing when the stretch holds no Windows program or its headers do not fit
// it. A certificate table that does not lie inside the stretch counts as none.
std::optional<ProgramImage> readProgramImage(ReadableFile& file, std::int64_t begin,
                                             std::int64_t end);

// Where the content of the stretch begin..end ends: at the start of its certificate table when
// it is a signed Windows program whose table ends the stretch, else at `end`.
std::int64_t endBeforeCertificates(ReadableFile& file, std::int64_t begin, std::int64_t end);

// Signing pads a program to a multiple of this many bytes before its certificate table.
inline constexpr std::int64_t kCertificateAlignment = 8;

} // namespace gf
