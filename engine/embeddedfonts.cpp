/*
 * Collects the fonts a screen saver carries, with their bytes from the reader and their settings
 * from the Fonts section of its ini. carriedFontGlyphs wraps the list in a TrueType glyph source,
 * or gives null when nothing usable is carried.
 */
#include "engine/embeddedfonts.h"

#include "engine/profileini.h"
#include "engine/screensaverreader.h"

#include <algorithm>

namespace gf
{

std::string fontKeyName(int n, FontKey key)
{
    static const char* const suffixes[] = {"Family", "Bold",     "Italic", "Face",
                                           "Index",  "Embolden", "Oblique"};
    // The suffix table is indexed by the key's value; for example n = 2 and FontKey::Bold give
    // "Font2Bold".
    return "Font" + std::to_string(n) + suffixes[int(key)];
}

EmbeddedFont recordedFont(const ProfileIni& ini, int n)
{
    EmbeddedFont f;
    f.family = ini.readString(kFontsSection, fontKeyName(n, FontKey::Family), "");
    f.bold = ini.readBool(kFontsSection, fontKeyName(n, FontKey::Bold), false);
    f.italic = ini.readBool(kFontsSection, fontKeyName(n, FontKey::Italic), false);
    f.index = ini.readInteger(kFontsSection, fontKeyName(n, FontKey::Index), 0);
    f.embolden = ini.readBool(kFontsSection, fontKeyName(n, FontKey::Embolden), false);
    f.oblique = ini.readBool(kFontsSection, fontKeyName(n, FontKey::Oblique), false);
    return f;
}

std::vector<EmbeddedFont> embeddedCaptionFonts(ScreenSaverReader& reader)
{
    std::vector<EmbeddedFont> fonts;
    // Without embedding, the ini's count decides, capped at kMaxContainerEntries, and numbers
    // whose piece is missing are skipped.
    if (!reader.embedded()) {
        const int count = reader.ini().readInteger(kFontsSection, kFontCountKey, 0);
        for (int n = 1; n <= std::min(count, kMaxContainerEntries); ++n) {
            if (!reader.has(PieceRole::Font, n))
                continue;
            EmbeddedFont f = recordedFont(reader.ini(), n);
            f.bytes = std::make_shared<const std::string>(reader.bytes(PieceRole::Font, n));
            fonts.push_back(std::move(f));
        }
        return fonts;
    }
    // When embedded, the listed font pieces decide, and the ini only supplies each piece's
    // settings by its index.
    for (const EmbeddedPiece& piece : reader.pieces()) {
        if (piece.role != PieceRole::Font)
            continue;
        EmbeddedFont f = recordedFont(reader.ini(), piece.index);
        f.bytes = std::make_shared<const std::string>(reader.bytes(PieceRole::Font, piece.index));
        fonts.push_back(std::move(f));
    }
    return fonts;
}

std::unique_ptr<GlyphSource> carriedFontGlyphs(ScreenSaverReader& reader)
{
    std::vector<EmbeddedFont> fonts = embeddedCaptionFonts(reader);
    if (fonts.empty())
        return nullptr;
    auto carried = std::make_unique<TrueTypeGlyphs>(std::move(fonts));
    // Null is also returned when the glyph source reports no fonts from the bytes given.
    if (!carried->hasFonts())
        return nullptr;
    return carried;
}

} // namespace gf
