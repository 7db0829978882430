/*
 * Reads and rewrites the numbered resource tree of a PE image held in memory. layoutOf finds the
 * optional header, data directories and section headers; entriesOf walks one level of the
 * three-level tree (type, name, language); readProgramResources collects each leaf's data.
 * withProgramResources merges the image's own resources with replacements and builds a new section
 * with resourceSection. It then splices that section into the bytes, shifting only the sections
 * after it, which must belong to the base relocations, and patches the headers that record sizes
 * and addresses. Any layout it cannot handle throws through refuse.
 */
#include "output/programresources.h"

#include "platform/error.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace gf
{

namespace
{

// These are data-directory indexes from the PE format: entry 2 holds the resource table and entry
// 5 holds the base relocations.
constexpr int kResourceDirectory = 2;
constexpr int kRelocationDirectory = 5;
// In a resource directory entry, this high bit marks an offset that points to another directory
// rather than to a data entry.
constexpr std::uint32_t kSubdirectory = 0x80000000u;

[[noreturn]] void refuse(const QString& why)
{
    throw Error(QStringLiteral("Cannot write the resources of the Windows program: %1").arg(why));
}

// Reads `bytes` bytes at `at` as a little-endian number, checking bounds first. For example, bytes
// 0x34 0x12 read with bytes = 2 give 0x1234.
std::uint32_t get(const QByteArray& b, qsizetype at, int bytes)
{
    if (at < 0 || at + bytes > b.size())
        refuse(QStringLiteral("it ends before byte %1.").arg(at + bytes));
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

// Stores v little-endian, low byte first, over bytes that already exist in b. Every caller passes
// offsets inside buffers it sized itself.
void put(QByteArray& b, qsizetype at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char(v >> (8 * i) & 0xff);
}

// Rounds up to a multiple of `to`, and leaves v unchanged when `to` is 0. For example, 0x1234
// aligned to 0x200 gives 0x1400.
std::uint32_t alignUp(std::uint32_t v, std::uint32_t to)
{
    return to == 0 ? v : (v + to - 1) / to * to;
}

// The four numbers come from header + 8, + 12, + 16 and + 20: virtual size, virtual address, raw
// data size and raw data file offset.
struct Section {
    qsizetype header; // where its 40-byte header lies
    std::uint32_t virtualSize, virtualAddress, rawSize, rawOffset;
};

struct Layout {
    qsizetype optional = 0;    // the optional header
    qsizetype directories = 0; // its data directories
    std::uint32_t directoryCount = 0;
    std::uint32_t sectionAlignment = 0, fileAlignment = 0;
    std::vector<Section> sections;
};

Layout layoutOf(const QByteArray& image)
{
    if (image.size() < 64 || image[0] != 'M' || image[1] != 'Z')
        refuse(QStringLiteral("it is no Windows program."));
    // The four bytes at 0x3c give the file offset of the PE signature, and a program must have
    // "PE\0\0" there.
    const qsizetype pe = get(image, 0x3c, 4);
    if (get(image, pe, 4) != 0x00004550)
        refuse(QStringLiteral("it is no Windows program."));
    Layout l;
    // The section count and the optional header's size are read from the COFF header that follows
    // the signature. The optional header starts 24 bytes after the signature.
    const std::uint32_t sectionCount = get(image, pe + 6, 2);
    const std::uint32_t optionalSize = get(image, pe + 20, 2);
    l.optional = pe + 24;
    const std::uint32_t magic = get(image, l.optional, 2);
    if (magic != 0x10b && magic != 0x20b)
        refuse(QStringLiteral("its optional header is of an unknown kind."));
    // 0x10b is a PE32 header and 0x20b a PE32+ header. Their data directories start at 96 and 112
    // bytes, and the directory count is the four bytes just before them.
    l.directories = l.optional + (magic == 0x10b ? 96 : 112);
    l.directoryCount = get(image, l.directories - 4, 4);
    // At least six directories are needed so that the relocation entry at index 5 can be read.
    if (l.directoryCount <= std::uint32_t(kRelocationDirectory))
        refuse(QStringLiteral("it has too few data directories."));
    l.sectionAlignment = get(image, l.optional + 32, 4);
    l.fileAlignment = get(image, l.optional + 36, 4);
    // The section table follows the optional header at its declared size, with 40 bytes per
    // section header.
    const qsizetype table = l.optional + optionalSize;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        const qsizetype h = table + qsizetype(i) * 40;
        l.sections.push_back({h, get(image, h + 8, 4), get(image, h + 12, 4), get(image, h + 16, 4),
                              get(image, h + 20, 4)});
    }
    return l;
}

std::uint32_t directoryAddress(const QByteArray& image, const Layout& l, int index)
{
    return get(image, l.directories + 8 * index, 4);
}

// Where an address in the image lies in the file.
qsizetype fileOffset(const Layout& l, std::uint32_t rva, std::uint32_t size)
{
    // Only a section's raw file data counts, so the whole range must lie within rawSize. For
    // example, with a section at address 0x3000 and file offset 0x1800, address 0x3010 maps to
    // 0x1810.
    for (const Section& s : l.sections) {
        if (rva >= s.virtualAddress && rva + size <= s.virtualAddress + s.rawSize)
            return qsizetype(s.rawOffset) + (rva - s.virtualAddress);
    }
    refuse(QStringLiteral("a resource lies outside the sections."));
}

using Key = std::tuple<std::uint16_t, std::uint16_t, std::uint16_t>;

// Entries of one resource directory at `offset` in the section: (number, offset of what it
// points to, whether that is a directory).
std::vector<std::tuple<std::uint16_t, std::uint32_t, bool>>
entriesOf(const QByteArray& image, qsizetype section, std::uint32_t size, std::uint32_t offset)
{
    // A directory has a 16-byte header. The count of named entries is at + 12 and the count of
    // numbered entries at + 14, and the entries follow.
    if (offset + 16 > size)
        refuse(QStringLiteral("its resource tree is damaged."));
    const std::uint32_t named = get(image, section + offset + 12, 2);
    const std::uint32_t numbered = get(image, section + offset + 14, 2);
    if (named != 0)
        refuse(QStringLiteral("it names a resource by text."));
    std::vector<std::tuple<std::uint16_t, std::uint32_t, bool>> entries;
    for (std::uint32_t i = 0; i < numbered; ++i) {
        const qsizetype e = section + offset + 16 + 8 * i;
        const std::uint32_t id = get(image, e, 4);
        const std::uint32_t target = get(image, e + 4, 4);
        // A number above 16 bits, or a target outside the resource data once the subdirectory bit
        // is cleared, counts as damage.
        if (id > 0xffff || (target & ~kSubdirectory) >= size)
            refuse(QStringLiteral("its resource tree is damaged."));
        entries.emplace_back(std::uint16_t(id), target & ~kSubdirectory,
                             (target & kSubdirectory) != 0);
    }
    return entries;
}

// The resource section's bytes for these resources, placed at address `rva`.
QByteArray resourceSection(const std::map<Key, QByteArray>& resources, std::uint32_t rva)
{
    // The tree: types, then names, then languages.
    std::map<std::uint16_t, std::map<std::uint16_t, std::vector<std::uint16_t>>> tree;
    // Keys come from a sorted map, so types, names and languages are all laid out in ascending
    // order.
    for (const auto& [key, data] : resources)
        tree[std::get<0>(key)][std::get<1>(key)].push_back(std::get<2>(key));
    auto directorySize = [](std::size_t entries) { return std::uint32_t(16 + 8 * entries); };

    // Sizes first: the root, each type's directory, each name's directory, then the data
    // entries and the data.
    std::uint32_t at = directorySize(tree.size());
    std::map<std::uint16_t, std::uint32_t> typeAt;
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::uint32_t> nameAt;
    for (const auto& [type, names] : tree) {
        typeAt[type] = at;
        at += directorySize(names.size());
    }
    for (const auto& [type, names] : tree) {
        for (const auto& [name, languages] : names) {
            nameAt[{type, name}] = at;
            at += directorySize(languages.size());
        }
    }
    std::map<Key, std::uint32_t> entryAt;
    for (const auto& [key, data] : resources) {
        entryAt[key] = at;
        at += 16;
    }
    std::map<Key, std::uint32_t> dataAt;
    for (const auto& [key, data] : resources) {
        at = alignUp(at, 8);
        dataAt[key] = at;
        at += std::uint32_t(data.size());
    }

    // Every field not written below, such as characteristics, time stamps, named-entry counts,
    // code pages and the padding between data, stays zero.
    QByteArray out(qsizetype(alignUp(at, 8)), '\0');
    // Writes only the numbered-entry count and returns the offset where that directory's entries
    // start.
    auto directory = [&](std::uint32_t offset, std::size_t count) {
        put(out, offset + 14, std::uint32_t(count), 2);
        return offset + 16;
    };
    std::uint32_t e = directory(0, tree.size());
    for (const auto& [type, names] : tree) {
        put(out, e, type, 4);
        put(out, e + 4, typeAt[type] | kSubdirectory, 4);
        e += 8;
        std::uint32_t n = directory(typeAt[type], names.size());
        for (const auto& [name, languages] : names) {
            put(out, n, name, 4);
            put(out, n + 4, nameAt[{type, name}] | kSubdirectory, 4);
            n += 8;
            std::uint32_t g = directory(nameAt[{type, name}], languages.size());
            for (std::uint16_t language : languages) {
                const Key key{type, name, language};
                put(out, g, language, 4);
                // A language entry points at its 16-byte data entry, without the subdirectory bit.
                put(out, g + 4, entryAt[key], 4);
                g += 8;
                // The data entry holds the data's image address, so it is the section's rva plus
                // its offset within the section.
                put(out, entryAt[key], rva + dataAt[key], 4);
                put(out, entryAt[key] + 4, std::uint32_t(resources.at(key).size()), 4);
                const QByteArray& data = resources.at(key);
                std::copy(data.begin(), data.end(), out.begin() + dataAt[key]);
            }
        }
    }
    return out;
}

} // namespace

std::vector<ProgramResource> readProgramResources(const QByteArray& image)
{
    const Layout l = layoutOf(image);
    const std::uint32_t rva = directoryAddress(image, l, kResourceDirectory);
    // The size is the second half of the resource directory entry. An image with no resource
    // directory gives an empty list.
    const std::uint32_t size = get(image, l.directories + 8 * kResourceDirectory + 4, 4);
    std::vector<ProgramResource> resources;
    if (rva == 0 || size == 0)
        return resources;
    const qsizetype section = fileOffset(l, rva, size);
    for (const auto& [type, typeDir, typeIsDir] : entriesOf(image, section, size, 0)) {
        if (!typeIsDir)
            refuse(QStringLiteral("its resource tree is damaged."));
        for (const auto& [name, nameDir, nameIsDir] : entriesOf(image, section, size, typeDir)) {
            if (!nameIsDir)
                refuse(QStringLiteral("its resource tree is damaged."));
            for (const auto& [language, leaf, leafIsDir] :
                 entriesOf(image, section, size, nameDir)) {
                // A language level must hold data entries, and each data entry's 16 bytes must fit
                // in the resource data.
                if (leafIsDir || leaf + 16 > size)
                    refuse(QStringLiteral("its resource tree is damaged."));
                const std::uint32_t dataRva = get(image, section + leaf, 4);
                const std::uint32_t dataSize = get(image, section + leaf + 4, 4);
                ProgramResource r;
                r.type = type;
                r.name = name;
                r.language = language;
                // The data is located through its image address, the same way as the tree, and
                // fileOffset checks that it lies inside a section's raw data.
                r.data = image.mid(fileOffset(l, dataRva, dataSize), dataSize);
                resources.push_back(r);
            }
        }
    }
    return resources;
}

QByteArray withProgramResources(const QByteArray& image,
                                const std::vector<ProgramResource>& resources)
{
    const Layout l = layoutOf(image);
    std::map<Key, QByteArray> all;
    // The image's own resources come first and the given ones overwrite any with the same type,
    // number and language; a duplicate within `resources` keeps its last copy.
    for (const ProgramResource& r : readProgramResources(image))
        all[{r.type, r.name, r.language}] = r.data;
    for (const ProgramResource& r : resources)
        all[{r.type, r.name, r.language}] = r.data;

    // The resource section, found by its directory; only the base relocations may follow it.
    const std::uint32_t rva = directoryAddress(image, l, kResourceDirectory);
    // The section must start exactly at the resource directory's address. An image without
    // resources (rva 0) never matches and is refused.
    auto rsrc = std::find_if(l.sections.begin(), l.sections.end(),
                             [&](const Section& s) { return rva != 0 && s.virtualAddress == rva; });
    if (rsrc == l.sections.end())
        refuse(QStringLiteral("it has no resource section of its own."));
    const std::uint32_t relocations = directoryAddress(image, l, kRelocationDirectory);
    // Each later section must start at the relocation directory's address; that is the only part
    // of the image allowed to move.
    for (auto s = rsrc + 1; s != l.sections.end(); ++s) {
        if (s->virtualAddress != relocations)
            refuse(QStringLiteral("a section other than the base relocations follows its "
                                  "resources."));
    }
    // Any other directory with an address above the resources would point into moved data, so it
    // is refused. An address of 0 always passes.
    for (std::uint32_t d = 0; d < l.directoryCount && d < 16; ++d) {
        const std::uint32_t at = directoryAddress(image, l, int(d));
        if (d != std::uint32_t(kResourceDirectory) && d != std::uint32_t(kRelocationDirectory) &&
            at > rva)
            refuse(QStringLiteral("data directory %1 lies after its resources.").arg(d));
    }
    const qsizetype end = qsizetype(rsrc->rawOffset) + rsrc->rawSize;
    // The moved sections must start in the file after the old resource data, so replacing that
    // data leaves them intact.
    for (auto s = rsrc + 1; s != l.sections.end(); ++s) {
        if (qsizetype(s->rawOffset) < end)
            refuse(QStringLiteral("its sections overlap."));
    }

    const QByteArray section = resourceSection(all, rva);
    const std::uint32_t rawSize = alignUp(std::uint32_t(section.size()), l.fileAlignment);
    const std::int64_t rawShift = std::int64_t(rawSize) - rsrc->rawSize;
    // Both sizes are rounded up to the section alignment. max(…, 1) makes an empty old section
    // still take one alignment unit. For example, with alignment 0x1000, an old size of 0x1200
    // (0x2000) and a new one of 0x2100 (0x3000) give a shift of 0x1000.
    const std::int64_t addressShift =
        std::int64_t(alignUp(std::uint32_t(section.size()), l.sectionAlignment)) -
        std::int64_t(alignUp(std::max(rsrc->virtualSize, 1u), l.sectionAlignment));

    // The new image is the bytes before the old resource data, the new section padded with zeros
    // to rawSize, then everything after the old raw end.
    QByteArray out = image.left(rsrc->rawOffset);
    out += section;
    out += QByteArray(qsizetype(rawSize) - section.size(), '\0');
    out += image.mid(end);
    // The section header gets the exact size as its virtual size and the file-aligned size as its
    // raw size.
    put(out, rsrc->header + 8, std::uint32_t(section.size()), 4);
    put(out, rsrc->header + 16, rawSize, 4);
    for (auto s = rsrc + 1; s != l.sections.end(); ++s) {
        put(out, s->header + 12, std::uint32_t(s->virtualAddress + addressShift), 4);
        // A section with no file data keeps its file offset of 0.
        if (s->rawOffset != 0)
            put(out, s->header + 20, std::uint32_t(s->rawOffset + rawShift), 4);
    }
    // The resource directory keeps its address, since the section does not move; only its size
    // changes.
    put(out, l.directories + 8 * kResourceDirectory + 4, std::uint32_t(section.size()), 4);
    if (relocations != 0)
        put(out, l.directories + 8 * kRelocationDirectory,
            std::uint32_t(relocations + addressShift), 4);
    // SizeOfImage (optional header + 56) grows by the address shift, and SizeOfInitializedData (+
    // 8) by the file shift.
    put(out, l.optional + 56, std::uint32_t(get(image, l.optional + 56, 4) + addressShift), 4);
    put(out, l.optional + 8, std::uint32_t(get(image, l.optional + 8, 4) + rawShift), 4);
    return out;
}

} // namespace gf
