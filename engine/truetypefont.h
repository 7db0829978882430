#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gf
{

// One face of a TrueType or OpenType font file, read and rasterised by stb_truetype: the one
// rasteriser every front end draws captions with, so that they all give the same pixels. The
// face keeps the file's bytes alive. Distances are in the font's units unless said otherwise.
class TrueTypeFont
{
public:
    // The face `index` of a font file (0 for a plain .ttf or .otf; a collection holds more). An
    // invalid face (isValid() false) when the bytes hold no face of that number.
    TrueTypeFont(std::shared_ptr<const std::string> bytes, int index);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    bool isValid() const { return m_valid; }

    // The face's family name as its name table gives it ("DejaVu Sans"); empty when it has none.
    std::string familyName() const;
    // The OS/2 table's embedding permission bits (fsType); 0 (installable) when there is none.
    int embeddingBits() const;

    // Pixels per font unit for a face whose em is `emPixels` pixels.
    float scaleForEm(float emPixels) const;
    int ascent() const { return m_ascent; }   // above the baseline, positive
    int descent() const { return m_descent; } // below the baseline, negative
    // Where the underline and the strike-out line lie (above the baseline is positive) and how
    // thick each is.
    int underlinePosition() const { return m_underlinePosition; }
    int underlineThickness() const { return m_underlineThickness; }
    int strikeoutPosition() const { return m_strikeoutPosition; }
    int strikeoutThickness() const { return m_strikeoutThickness; }

    // The glyph of a character; 0 (the missing-glyph box) when the face has none.
    int glyphOf(char32_t character) const;
    int advanceOf(int glyph) const;
    int kerning(int left, int right) const;

    // A glyph's coverage, 0..255, `width` x `height` bytes, with its top-left corner at
    // (left, top) from the pen on the baseline (y grows downwards).
    struct Coverage {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<unsigned char> alpha;
    };
    // Rasterises a glyph at `scale` pixels per unit, `shiftX` pixels (0 to 1) right of the pen,
    // leaning right by `slant` of its height (0 for upright). Empty for a glyph without outline.
    Coverage rasterise(int glyph, float scale, float shiftX, float slant) const;

private:
    struct Info;
    std::shared_ptr<const std::string> m_bytes;
    std::unique_ptr<Info> m_info;
    bool m_valid = false;
    int m_ascent = 0;
    int m_descent = 0;
    int m_underlinePosition = 0;
    int m_underlineThickness = 0;
    int m_strikeoutPosition = 0;
    int m_strikeoutThickness = 0;
    int m_fsType = 0;
};

// Whether a font whose OS/2 fsType holds `bits` lets a document carry it to be shown elsewhere:
// not when it asks for a restricted licence (0x0002 alone of the usage bits) or allows only its
// bitmaps to be embedded (0x0200). Preview-and-print and editable embedding allow a caption.
bool embeddingAllowed(int fsTypeBits);

// The number of faces in a font file: 1 for a plain font, more for a collection, 0 for bytes
// that are no font.
int fontFaceCount(const std::string& bytes);

} // namespace gf
