#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace gf
{

// Resource types of a Windows program.
inline constexpr std::uint16_t kResourceIcon = 3;
inline constexpr std::uint16_t kResourceStrings = 6;
inline constexpr std::uint16_t kResourceIconGroup = 14;
inline constexpr std::uint16_t kResourceVersion = 16;
inline constexpr std::uint16_t kResourceManifest = 24;
// English (United States), the language the programs' resources are made in.
inline constexpr std::uint16_t kResourceLanguage = 0x0409;

// One resource of a Windows program, by number: its type, its number and its language.
struct ProgramResource {
    std::uint16_t type = 0;
    std::uint16_t name = 0;
    std::uint16_t language = kResourceLanguage;
    QByteArray data;
};

// The resources of the Windows program `image` (its .rsrc section), in the order of their
// tree. Throws gf::Error when the image is no Windows program or its resource tree is damaged
// or names a resource by text.
std::vector<ProgramResource> readProgramResources(const QByteArray& image);

// The program `image` with `resources` in place of those of the same type, number and language
// (the others, such as its manifest, are kept): its resource section is written anew, and the
// one section that may follow it (the base relocations, which nothing points into) moves with
// its size. Throws gf::Error when the image's sections do not allow it.
QByteArray withProgramResources(const QByteArray& image,
                                const std::vector<ProgramResource>& resources);

} // namespace gf
