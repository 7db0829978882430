#pragma once

#include "engine/showsystem.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace gf
{

class TrueTypeFont;

// A caption font a show carries: the family and style its scenes name, the font file the
// author's desktop drew them with, and the style that file lacks and is given by hand.
struct EmbeddedFont {
    std::string family; // as the scenes name it ("Arial")
    bool bold = false;
    bool italic = false;
    std::shared_ptr<const std::string> bytes; // the font file
    int index = 0;                            // the face in a collection
    bool embolden = false;                    // bold asked for, the face is not
    bool oblique = false;                     // italic asked for, the face is upright
};

// Caption text drawn by the engine itself from the fonts a show carries, with stb_truetype:
// every front end that hands it the same fonts draws the same pixels. Sizes are points at 96
// dots an inch (as the tool's previews draw), times the font's scale, glyphs are anti-aliased,
// placed at quarter pixels, kerned where the face says so, and blended over the picture; underline
// and strike-out are lines across the text at the face's own places. A font is found by family
// (letter case aside) and style, else by family, else the first font stands in; a character
// the face lacks comes from another font that has it.
//
// Each glyph is rasterised once, at its size and quarter-pixel place, and kept: a caption drawn
// again (its shadow, the same caption over a moving picture) reuses it. Safe to call from more
// than one thread: calls are taken one at a time.
class TrueTypeGlyphs : public GlyphSource
{
public:
    explicit TrueTypeGlyphs(std::vector<EmbeddedFont> fonts);
    ~TrueTypeGlyphs() override;
    TrueTypeGlyphs(const TrueTypeGlyphs&) = delete;
    TrueTypeGlyphs& operator=(const TrueTypeGlyphs&) = delete;

    // Whether any of the fonts is one it can draw with; without, nothing is measured or drawn.
    bool hasFonts() const { return !m_faces.empty(); }

    TextExtent measure(const std::string& text, const CaptionFont& font) override;
    void draw(Picture& target, Point origin, const std::string& text, const CaptionFont& font,
              Pixel colour) override;

    // How many glyphs have been rasterised so far (each once).
    int rasterisedGlyphs() const;

private:
    struct Face;
    struct Placed;
    struct Glyph;
    int faceFor(const CaptionFont& font) const;
    std::int64_t layout(const std::string& text, const CaptionFont& font, int face,
                        std::vector<Placed>* placed);
    const Glyph& glyph(int face, int glyphIndex, double em, int quarter);

    std::vector<std::unique_ptr<Face>> m_faces;
    std::map<std::tuple<int, int, int, int>, std::unique_ptr<Glyph>> m_glyphs;
    mutable std::mutex m_lock;
};

} // namespace gf
