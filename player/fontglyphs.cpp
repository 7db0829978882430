/*
 * Measures and draws single-line captions with FreeType, choosing faces through fontconfig.
 * FontGlyphs keeps one Fonts object behind a mutex. Each public method takes the lock, starts
 * FreeType and fontconfig on first need, then uses the shared faces and caches. A caption font is
 * matched once per family and style, and each character its face lacks is looked up once more and
 * cached. Layout gives each character a face and a 26.6 pen position with kerning. Drawing reloads
 * and renders each glyph, blends its coverage into the picture, then adds underline and strike-out
 * lines from the main face's metrics.
 */
#include "player/fontglyphs.h"

#include "engine/glyphdrawing.h"
#include "engine/utf8text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace gf
{

namespace
{

// FreeType positions are 26.6 fixed point, 64 units to a pixel: 160 gives 2.5, rounded to 3.
int roundedPixels(FT_Pos v26_6)
{
    return int(std::lround(double(v26_6) / 64.0));
}

} // namespace

// One face as fontconfig chose it, with the style it must be given by hand.
struct Face {
    // The face belongs to Fonts::files, which closes it. Copies of this struct only point to it.
    FT_Face face = nullptr;
    bool embolden = false;
    bool oblique = false;
};

struct FontGlyphs::Fonts {
    int dpi = 96;
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    // By file and index: each file is opened once.
    std::map<std::pair<std::string, int>, FT_Face> files;
    // By family, bold and italic: the face fontconfig picked.
    std::map<std::tuple<std::string, bool, bool>, Face> picked;
    // By family, bold, italic and character: the face for a character the picked one lacks.
    std::map<std::tuple<std::string, bool, bool, char32_t>, Face> fallbacks;

    // Faces are closed before the library that made them, and the library before the
    // configuration.
    ~Fonts()
    {
        for (auto& f : files)
            FT_Done_Face(f.second);
        if (library)
            FT_Done_FreeType(library);
        if (config)
            FcConfigDestroy(config);
    }

    FT_Face open(const std::string& file, int index)
    {
        const auto key = std::make_pair(file, index);
        const auto found = files.find(key);
        if (found != files.end())
            return found->second;
        FT_Face face = nullptr;
        // A file that fails to open is stored as null, so it is not tried again.
        if (FT_New_Face(library, file.c_str(), index, &face) != 0)
            face = nullptr;
        files[key] = face;
        return face;
    }

    // What fontconfig matches for the family and style, and, when `character` is not 0, a face
    // that holds that character.
    Face match(const std::string& family, bool bold, bool italic, char32_t character)
    {
        Face result;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            return result;
        // An empty family asks fontconfig for its sans-serif default.
        FcPatternAddString(
            pattern, FC_FAMILY,
            reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Only scalable fonts are asked for, since glyphs are drawn at any size.
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        if (character != 0) {
            FcCharSet* set = FcCharSetCreate();
            FcCharSetAddChar(set, FcChar32(character));
            // The character set makes fontconfig prefer a font that covers the character.
            FcPatternAddCharSet(pattern, FC_CHARSET, set);
            FcCharSetDestroy(set);
        }
        // Configuration substitutions and then defaults fill the pattern before it is matched.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult res = FcResultNoMatch;
        FcPattern* matched = FcFontMatch(config, pattern, &res);
        FcPatternDestroy(pattern);
        if (!matched)
            return result;
        FcChar8* file = nullptr;
        int index = 0;
        // FC_INDEX picks the face inside a collection file. When it is absent, the index stays 0.
        if (FcPatternGetString(matched, FC_FILE, 0, &file) == FcResultMatch && file) {
            FcPatternGetInteger(matched, FC_INDEX, 0, &index);
            result.face = open(reinterpret_cast<const char*>(file), index);
        }
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(matched, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(matched, FC_SLANT, 0, &slant);
        FcPatternDestroy(matched);
        // A family without a bold or italic face is given one, as the desktop's own programs
        // draw it.
        result.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
        result.oblique = italic && slant == FC_SLANT_ROMAN;
        return result;
    }

    Face face(const CaptionFont& font)
    {
        const auto key = std::make_tuple(font.family, font.bold, font.italic);
        const auto found = picked.find(key);
        if (found != picked.end())
            return found->second;
        // A failed match is stored too, as a null face, so it is not repeated.
        return picked[key] = match(font.family, font.bold, font.italic, 0);
    }

    // The face that draws `c`: the picked one when it has the character, else one fontconfig
    // names for it, else the picked one (which then draws its box for a missing character).
    Face faceFor(const CaptionFont& font, const Face& main, char32_t c)
    {
        // A null main face, a face that has the glyph, and control characters need no search.
        if (!main.face || FT_Get_Char_Index(main.face, c) != 0 || c < 0x20)
            return main;
        const auto key = std::make_tuple(font.family, font.bold, font.italic, c);
        const auto found = fallbacks.find(key);
        if (found != fallbacks.end())
            return found->second;
        Face other = match(font.family, font.bold, font.italic, c);
        // A fallback that also lacks the character is replaced by the main face. Either choice is
        // stored per character.
        if (!other.face || FT_Get_Char_Index(other.face, c) == 0)
            other = main;
        return fallbacks[key] = other;
    }

    void setSize(FT_Face face, const CaptionFont& font)
    {
        // The size is the point size (at least 1) times the scale, in 26.6 points at the set dpi.
        // 12 pt at scale 1.5 gives 18 pt, which is 1152 in 26.6 and 24 pixels at 96 dpi.
        const double points = std::max(font.pointSize, 1) * font.scale;
        FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(1, FT_F26Dot6(std::lround(points * 64))),
                         FT_UInt(dpi), FT_UInt(dpi));
    }

    // Loads the glyph of `c` into the face's slot, styled; false when it has none.
    bool load(const Face& f, char32_t c)
    {
        const FT_UInt index = FT_Get_Char_Index(f.face, c);
        if (FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
            return false;
        // Slant and boldening change the outline in the slot, which the next load overwrites.
        if (f.oblique)
            FT_GlyphSlot_Oblique(f.face->glyph);
        if (f.embolden)
            FT_GlyphSlot_Embolden(f.face->glyph);
        return true;
    }

    struct Placed {
        Face face;
        char32_t c;
        FT_Pos x; // pen position, 26.6
    };

    // Lays out the line: each character's face and pen position. Returns the advance, 26.6.
    FT_Pos layout(const std::string& text, const CaptionFont& font, const Face& main,
                  std::vector<Placed>* placed)
    {
        FT_Pos pen = 0;
        FT_Face previous = nullptr;
        FT_UInt previousIndex = 0;
        // Control characters and DEL take no space.
        for (const char32_t c : codePointsOf(text)) {
            if (c < 0x20 || c == 0x7f)
                continue;
            const Face f = faceFor(font, main, c);
            // Each character's face is sized again, because faces are shared between captions of
            // different sizes.
            setSize(f.face, font);
            const FT_UInt index = FT_Get_Char_Index(f.face, c);
            // Kerning applies only between two glyphs of the same face. A change of face breaks
            // the pair.
            if (previous == f.face && FT_HAS_KERNING(f.face) && previousIndex && index) {
                FT_Vector kern{0, 0};
                if (FT_Get_Kerning(f.face, previousIndex, index, FT_KERNING_DEFAULT, &kern) == 0)
                    pen += kern.x;
            }
            // A glyph that fails to load is skipped. It adds no advance and does not become a
            // kerning partner.
            if (!load(f, c))
                continue;
            // measure passes null and takes only the width.
            if (placed)
                placed->push_back(Placed{f, c, pen});
            pen += f.face->glyph->advance.x;
            previous = f.face;
            previousIndex = index;
        }
        return pen;
    }

    int ascent(FT_Face face, const CaptionFont& font)
    {
        // The face is sized first, because its metrics follow the size it was last given.
        setSize(face, font);
        return roundedPixels(face->size->metrics.ascender);
    }
};

FontGlyphs::FontGlyphs(int dpi) : m_fonts(std::make_unique<Fonts>())
{
    // A zero or negative dpi falls back to 96.
    m_fonts->dpi = dpi > 0 ? dpi : 96;
}

FontGlyphs::~FontGlyphs() = default;

// FreeType and fontconfig start with the first text: reading fontconfig's settings takes tens
// of milliseconds, which a show whose first scene has no caption need not wait for.
bool FontGlyphs::startedLocked()
{
    if (!m_started) {
        // The flag is set before the attempt, so a failed start is not retried. Every later call
        // then gets false.
        m_started = true;
        if (FT_Init_FreeType(&m_fonts->library) != 0)
            m_fonts->library = nullptr;
        else
            m_fonts->config = FcInitLoadConfigAndFonts();
    }
    return m_fonts->library && m_fonts->config;
}

bool FontGlyphs::ready()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return startedLocked();
}

std::string FontGlyphs::faceFamily(const CaptionFont& font)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!startedLocked())
        return {};
    const Face f = m_fonts->face(font);
    // FreeType's family name may be null, which gives an empty string.
    return f.face && f.face->family_name ? f.face->family_name : std::string();
}

TextExtent FontGlyphs::measure(const std::string& text, const CaptionFont& font)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!startedLocked())
        return {};
    const Face main = m_fonts->face(font);
    if (!main.face)
        return {};
    TextExtent extent;
    extent.ascent = m_fonts->ascent(main.face, font);
    // The ascent comes from the main face. The width is the rounded total advance, and 0 for empty
    // text.
    extent.width = text.empty() ? 0 : roundedPixels(m_fonts->layout(text, font, main, nullptr));
    return extent;
}

void FontGlyphs::draw(Picture& target, Point origin, const std::string& text,
                      const CaptionFont& font, Pixel colour)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (text.empty() || target.isNull() || !startedLocked())
        return;
    const Face main = m_fonts->face(font);
    if (!main.face)
        return;
    // origin is the top of the line, and the baseline lies one ascent below it.
    const int baseline = origin.y + m_fonts->ascent(main.face, font);
    std::vector<Fonts::Placed> placed;
    const FT_Pos advance = m_fonts->layout(text, font, main, &placed);
    for (const Fonts::Placed& g : placed) {
        FT_Face face = g.face.face;
        // Each glyph is sized and loaded again, because a face's slot holds only the glyph loaded
        // last.
        m_fonts->setSize(face, font);
        if (!m_fonts->load(g.face, g.c))
            continue;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // Only 8-bit gray and 1-bit coverage are drawn. Other bitmap modes are skipped.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
            continue;
        const int left = origin.x + roundedPixels(g.x) + face->glyph->bitmap_left;
        // bitmap_top is the height of the bitmap's top row above the baseline.
        const int top = baseline - face->glyph->bitmap_top;
        for (int row = 0; row < int(bitmap.rows); ++row) {
            const int y = top + row;
            // Rows and pixels that fall outside the picture are clipped one at a time.
            if (y < 0 || y >= target.height())
                continue;
            const unsigned char* src = bitmap.buffer + row * bitmap.pitch;
            Pixel* dst = target.row(y);
            for (int col = 0; col < int(bitmap.width); ++col) {
                const int x = left + col;
                if (x < 0 || x >= target.width())
                    continue;
                const int a = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY
                                  ? src[col]
                                  : ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255;
                blendCoverage(dst[x], colour, a);
            }
        }
    }
    if (!font.underline && !font.strikeOut)
        return;
    // The lines run under (and through) the whole advance, placed by the face's own metrics.
    m_fonts->setSize(main.face, font);
    // y_scale is 16.16 and turns font units into 26.6, so dividing by 65536 and by 64 gives pixels
    // per font unit.
    const double scale = double(main.face->size->metrics.y_scale) / 65536.0 / 64.0;
    const int x0 = origin.x;
    const int x1 = origin.x + roundedPixels(advance);
    const int thickness = std::max(1, int(std::lround(main.face->underline_thickness * scale)));
    if (font.underline) {
        // underline_position is negative below the baseline, so it is negated: -150 units at 0.01
        // pixels per unit gives 1.5, rounded to 2 pixels below.
        const int below = std::max(1, int(std::lround(-main.face->underline_position * scale)));
        // The line is centred on that depth.
        fillTextLine(target, x0, x1, baseline + below - thickness / 2, thickness, colour);
    }
    if (font.strikeOut) {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(main.face, FT_SFNT_OS2));
        int above;
        int strike = thickness;
        // The OS/2 table's strike-out position and size are used when it gives a position above
        // the baseline. Otherwise the line sits a third of the ascent up, at underline thickness.
        if (os2 && os2->yStrikeoutPosition > 0) {
            above = int(std::lround(os2->yStrikeoutPosition * scale));
            strike = std::max(1, int(std::lround(os2->yStrikeoutSize * scale)));
        } else {
            above = roundedPixels(main.face->size->metrics.ascender) / 3;
        }
        fillTextLine(target, x0, x1, baseline - above - strike / 2, strike, colour);
    }
}

} // namespace gf
