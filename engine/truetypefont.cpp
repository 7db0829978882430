/*
 * Reads one face of a TrueType or OpenType file through stb_truetype and rasterises its glyphs to
 * 8-bit coverage. Small big-endian readers and a table-directory search check the file before
 * stb_truetype is given it. fontFaceCount vets a collection's face offsets, and the constructor
 * requires cmap, head, hhea and hmtx before initialising stb's font info, then reads ascent,
 * descent, underline, strike-out and fsType once. Every query afterwards checks the valid flag and
 * answers zero or empty for a face that failed. The shared byte buffer stays held by the object
 * because stb's font info reads the bytes in place.
 */
#include "engine/truetypefont.h"

// stb_truetype's functions are made static to this file: the engine's only rasteriser.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gf
{

namespace
{

// Big-endian unsigned 16-bit value at `at`, or 0 when the two bytes run past the end, so a
// truncated file reads as zeros instead of out of bounds.
unsigned readU16(const std::string& b, std::size_t at)
{
    if (at + 2 > b.size())
        return 0;
    return (unsigned(static_cast<unsigned char>(b[at])) << 8) |
           unsigned(static_cast<unsigned char>(b[at + 1]));
}

int readS16(const std::string& b, std::size_t at)
{
    const unsigned v = readU16(b, at);
    // Two's complement: 0xFFFF becomes -1, and 0x7FFF stays 32767.
    return v >= 0x8000 ? int(v) - 0x10000 : int(v);
}

std::uint32_t readU32(const std::string& b, std::size_t at)
{
    // Two 16-bit halves, high half first; a half past the end reads as 0.
    return (std::uint32_t(readU16(b, at)) << 16) | readU16(b, at + 2);
}

// Where a table of the face starting at `face` lies, and how long it is; 0 when it is missing
// or does not fit the file.
std::size_t findTable(const std::string& b, std::size_t face, const char* tag, std::size_t* length)
{
    // The table directory follows the 12-byte offset table: numTables sits at face+4, then come
    // 16-byte records of tag, checksum, offset and length. The offsets count from the file's
    // start, not the face's, and an offset of 0 reads as missing.
    const unsigned tables = readU16(b, face + 4);
    for (unsigned i = 0; i < tables; ++i) {
        const std::size_t record = face + 12 + 16 * std::size_t(i);
        if (record + 16 > b.size())
            return 0;
        if (std::memcmp(b.data() + record, tag, 4) != 0)
            continue;
        const std::size_t offset = readU32(b, record + 8);
        const std::size_t size = readU32(b, record + 12);
        // Written as size > size() - offset so that a huge length cannot wrap the sum.
        if (offset > b.size() || size > b.size() - offset)
            return 0;
        *length = size;
        return offset;
    }
    return 0;
}

// UTF-16 big-endian text (a name table's Windows names) as UTF-8.
std::string utf8OfUtf16be(const char* text, int length)
{
    std::string out;
    // Bytes are read in pairs, and an odd last byte is dropped.
    for (int i = 0; i + 1 < length; i += 2) {
        char32_t c = (char32_t(static_cast<unsigned char>(text[i])) << 8) |
                     static_cast<unsigned char>(text[i + 1]);
        // A high surrogate followed by a low one is combined and both units are consumed: D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xd800 && c < 0xdc00 && i + 3 < length) {
            const char32_t low = (char32_t(static_cast<unsigned char>(text[i + 2])) << 8) |
                                 static_cast<unsigned char>(text[i + 3]);
            if (low >= 0xdc00 && low < 0xe000) {
                c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
                i += 2;
            }
        }
        // Encoded in one to four UTF-8 bytes, chosen by the size of the code point.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

} // namespace

// stb_truetype's state, kept out of the header, plus the offset of this face within the file.
struct TrueTypeFont::Info {
    stbtt_fontinfo font{};
    std::size_t start = 0;
};

TrueTypeFont::TrueTypeFont(std::shared_ptr<const std::string> bytes, int index)
    : m_bytes(std::move(bytes)), m_info(std::make_unique<Info>())
{
    // Checking the index against fontFaceCount first means stb_truetype only looks up a face whose
    // offset was shown to lie inside the file; m_info is allocated even when the face fails.
    if (!m_bytes || m_bytes->size() < 12 || index < 0 || index >= fontFaceCount(*m_bytes))
        return;
    const auto* data = reinterpret_cast<const unsigned char*>(m_bytes->data());
    const int start = stbtt_GetFontOffsetForIndex(data, index);
    if (start < 0 || std::size_t(start) + 12 > m_bytes->size())
        return;
    std::size_t length = 0;
    // stb_truetype trusts the tables it reads: a face without the ones it needs is refused here.
    for (const char* tag : {"cmap", "head", "hhea", "hmtx"}) {
        if (findTable(*m_bytes, std::size_t(start), tag, &length) == 0)
            return;
    }
    if (!stbtt_InitFont(&m_info->font, data, start))
        return;
    m_info->start = std::size_t(start);
    // From here the face is valid; the metrics below only refine defaults.
    m_valid = true;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&m_info->font, &m_ascent, &m_descent, &lineGap);
    const std::string& b = *m_bytes;
    // head is known to be present, so unitsPerEm is read at offset 18 of a real table. The
    // defaults scale with the em: with 2048 units the underline sits 204 units below the baseline
    // and is 102 thick, and the strike-out sits at a third of the ascent.
    const int unitsPerEm = int(readU16(b, findTable(b, m_info->start, "head", &length) + 18));
    m_underlinePosition = -std::max(unitsPerEm / 10, 1);
    m_underlineThickness = std::max(unitsPerEm / 20, 1);
    m_strikeoutPosition = m_ascent / 3;
    m_strikeoutThickness = m_underlineThickness;
    const std::size_t post = findTable(b, m_info->start, "post", &length);
    // A post table of at least 12 bytes replaces the underline's place and thickness, and the
    // thickness is kept at least 1.
    if (post != 0 && length >= 12) {
        m_underlinePosition = readS16(b, post + 8);
        m_underlineThickness = std::max(readS16(b, post + 10), 1);
    }
    const std::size_t os2 = findTable(b, m_info->start, "OS/2", &length);
    // OS/2 holds fsType at offset 8 and the strike-out size and position at 26 and 28, which the
    // 30-byte minimum covers. A position of zero or below keeps the default strike-out.
    if (os2 != 0 && length >= 30) {
        m_fsType = int(readU16(b, os2 + 8));
        if (readS16(b, os2 + 28) > 0) {
            m_strikeoutThickness = std::max(readS16(b, os2 + 26), 1);
            m_strikeoutPosition = readS16(b, os2 + 28);
        }
    }
}

TrueTypeFont::~TrueTypeFont() = default;

std::string TrueTypeFont::familyName() const
{
    if (!m_valid)
        return {};
    int length = 0;
    // Name ID 1 (family) in the Windows Unicode BMP encoding, English, is tried first and
    // converted from UTF-16BE; the Mac Roman English record is the fallback, copied byte for byte.
    const char* name = stbtt_GetFontNameString(&m_info->font, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                               STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, 1);
    if (name && length > 0)
        return utf8OfUtf16be(name, length);
    name = stbtt_GetFontNameString(&m_info->font, &length, STBTT_PLATFORM_ID_MAC,
                                   STBTT_MAC_EID_ROMAN, STBTT_MAC_LANG_ENGLISH, 1);
    return name && length > 0 ? std::string(name, std::size_t(length)) : std::string();
}

int TrueTypeFont::embeddingBits() const
{
    return m_fsType;
}

float TrueTypeFont::scaleForEm(float emPixels) const
{
    return m_valid ? stbtt_ScaleForMappingEmToPixels(&m_info->font, emPixels) : 0.0f;
}

int TrueTypeFont::glyphOf(char32_t character) const
{
    return m_valid ? stbtt_FindGlyphIndex(&m_info->font, int(character)) : 0;
}

int TrueTypeFont::advanceOf(int glyph) const
{
    if (!m_valid)
        return 0;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&m_info->font, glyph, &advance, &bearing);
    return advance;
}

int TrueTypeFont::kerning(int left, int right) const
{
    return m_valid ? stbtt_GetGlyphKernAdvance(&m_info->font, left, right) : 0;
}

TrueTypeFont::Coverage TrueTypeFont::rasterise(int glyph, float scale, float shiftX,
                                               float slant) const
{
    Coverage c;
    // An invalid face or a scale of zero or less gives an empty coverage, with width and height 0.
    if (!m_valid || scale <= 0.0f)
        return c;
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&m_info->font, glyph, &vertices);
    // A glyph with no contours, such as a space, yields no vertices; FreeShape is still called on
    // whatever was handed back.
    if (count <= 0 || !vertices) {
        stbtt_FreeShape(&m_info->font, vertices);
        return c;
    }
    // Leaning: every point moves right by slant times its height above the baseline.
    if (slant != 0.0f) {
        for (int i = 0; i < count; ++i) {
            stbtt_vertex& v = vertices[i];
            // The shear is done in font units before scaling: with slant 0.2 a point 1000 units up
            // moves 200 units right. Control points move by their own heights, so the curves keep
            // their shape.
            v.x = stbtt_vertex_type(v.x + std::lround(v.y * slant));
            v.cx = stbtt_vertex_type(v.cx + std::lround(v.cy * slant));
            v.cx1 = stbtt_vertex_type(v.cx1 + std::lround(v.cy1 * slant));
        }
    }
    // The box of the outline and its control points, in pixels with y downwards.
    int minX = vertices[0].x, maxX = vertices[0].x, minY = vertices[0].y, maxY = vertices[0].y;
    // Control points count only for curve (cx, cy) and cubic (cx1, cy1) vertices; for other
    // vertices the current extreme is passed again, so it has no effect. A curve stays inside the
    // hull of its points, so the box can be larger than the ink but never smaller.
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        minX = std::min({minX, int(v.x), v.type >= STBTT_vcurve ? int(v.cx) : minX,
                         v.type == STBTT_vcubic ? int(v.cx1) : minX});
        maxX = std::max({maxX, int(v.x), v.type >= STBTT_vcurve ? int(v.cx) : maxX,
                         v.type == STBTT_vcubic ? int(v.cx1) : maxX});
        minY = std::min({minY, int(v.y), v.type >= STBTT_vcurve ? int(v.cy) : minY,
                         v.type == STBTT_vcubic ? int(v.cy1) : minY});
        maxY = std::max({maxY, int(v.y), v.type >= STBTT_vcurve ? int(v.cy) : maxY,
                         v.type == STBTT_vcubic ? int(v.cy1) : maxY});
    }
    // Font y grows upwards, so the top row comes from -maxY and the bottom row from -minY, and
    // shiftX moves the box with the outline. Example: maxX 1000 at scale 0.01 with shiftX 0.5
    // gives x1 = ceil(10.5) = 11.
    const int x0 = int(std::floor(minX * scale + shiftX));
    const int y0 = int(std::floor(-maxY * scale));
    const int x1 = int(std::ceil(maxX * scale + shiftX));
    const int y1 = int(std::ceil(-minY * scale));
    c.left = x0;
    c.top = y0;
    c.width = x1 - x0;
    c.height = y1 - y0;
    if (c.width <= 0 || c.height <= 0) {
        stbtt_FreeShape(&m_info->font, vertices);
        return Coverage{};
    }
    // One byte per pixel, with rows exactly `width` bytes apart.
    c.alpha.assign(std::size_t(c.width) * std::size_t(c.height), 0);
    stbtt__bitmap bitmap;
    bitmap.w = c.width;
    bitmap.h = c.height;
    bitmap.stride = c.width;
    bitmap.pixels = c.alpha.data();
    // Curves are flattened to within 0.35 pixel. The offsets x0 and y0 map the box's corner to
    // pixel (0, 0), and invert 1 flips y to grow downwards, matching the box above.
    stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale, scale, shiftX, 0.0f, x0, y0, 1,
                    nullptr);
    stbtt_FreeShape(&m_info->font, vertices);
    return c;
}

bool embeddingAllowed(int fsTypeBits)
{
    // Example: 0x0002 is refused, 0x0000, 0x0004 and 0x0008 are allowed, and 0x0208 is refused by
    // the bitmap-only bit.
    if (fsTypeBits & 0x0200)
        return false;
    return (fsTypeBits & 0x000f) != 0x0002;
}

int fontFaceCount(const std::string& bytes)
{
    if (bytes.size() < 12)
        return 0;
    // stb_truetype gives 1 for a plain font, the face count for a ttcf collection, and 0
    // otherwise.
    const int n = stbtt_GetNumberOfFonts(reinterpret_cast<const unsigned char*>(bytes.data()));
    if (n <= 0)
        return 0;
    // A collection lists its faces' offsets: each must lie inside the file.
    if (std::memcmp(bytes.data(), "ttcf", 4) == 0) {
        // The face offsets start at byte 12 and take four bytes each. Each offset must leave room
        // for a 12-byte offset table, so that the constructor's reads stay inside the file.
        if (12 + 4 * std::size_t(n) > bytes.size())
            return 0;
        for (int i = 0; i < n; ++i)
            if (readU32(bytes, 12 + 4 * std::size_t(i)) + 12 > bytes.size())
                return 0;
    }
    return n;
}

} // namespace gf
