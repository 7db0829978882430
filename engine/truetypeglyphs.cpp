/*
 * Lays out and draws caption text from the fonts a show carries. The constructor keeps only the
 * fonts TrueTypeFont can open, and faceFor picks the main face for a caption font. layout walks
 * the code points and places glyphs in 26.6 fixed point, falling back to other faces character by
 * character. glyph rasterises each face, glyph, size and quarter-pixel place once into a map from
 * which nothing here removes entries. measure and draw take the mutex and then call these unlocked
 * helpers, so the helpers must run under m_lock; draw blends the cached coverage and adds lines
 * placed by the main face's metrics.
 */
#include "engine/truetypeglyphs.h"

#include "engine/glyphdrawing.h"
#include "engine/truetypefont.h"
#include "engine/utf8text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace gf
{

namespace
{

// How far a face given italic by hand leans: its points move right by this much of their height.
constexpr float kObliqueSlant = 0.2f;

bool sameFamily(const std::string& a, const std::string& b)
{
    // Equal length and equal letter by letter after tolower, so "arial" matches "Arial".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Pixels in 26.6 fixed point (1/64 pixel), rounded to the nearest.
std::int64_t fixed(double pixels)
{
    // Example: 10.5 pixels gives 672.
    return std::llround(pixels * 64.0);
}

int roundedPixels(std::int64_t v26_6)
{
    // Halves round away from zero: 96 (1.5 px) gives 2, -96 gives -2, and 95 gives 1.
    return int(v26_6 >= 0 ? (v26_6 + 32) / 64 : -((-v26_6 + 32) / 64));
}

} // namespace

struct TrueTypeGlyphs::Face {
    EmbeddedFont font;
    std::unique_ptr<TrueTypeFont> file;
    // How many pixels a face given bold by hand is widened by at a size.
    int emboldening(double em) const
    {
        // One extra pixel for each 24 pixels of em, and at least one: em 10 gives 1, em 36 gives
        // lround(1.5) = 2, and em 48 gives 2.
        return font.embolden ? std::max(1, int(std::lround(em / 24.0))) : 0;
    }
};

struct TrueTypeGlyphs::Placed {
    int face;
    int glyph;
    std::int64_t pen; // 26.6
};

struct TrueTypeGlyphs::Glyph {
    TrueTypeFont::Coverage coverage;
};

TrueTypeGlyphs::TrueTypeGlyphs(std::vector<EmbeddedFont> fonts)
{
    for (EmbeddedFont& f : fonts) {
        auto file = std::make_unique<TrueTypeFont>(f.bytes, f.index);
        // A font stb_truetype cannot read is dropped, so every index into m_faces names a valid
        // file, though the indices no longer match the input list.
        if (!file->isValid())
            continue;
        auto face = std::make_unique<Face>();
        face->font = std::move(f);
        face->file = std::move(file);
        m_faces.push_back(std::move(face));
    }
}

TrueTypeGlyphs::~TrueTypeGlyphs() = default;

int TrueTypeGlyphs::faceFor(const CaptionFont& font) const
{
    // The order of preference is: the same family and style, returned at once; else the first face
    // of that family; else the first face of that style in another family; else face 0. The caller
    // must make sure m_faces is not empty.
    int family = -1;
    int style = -1;
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        const EmbeddedFont& f = m_faces[i]->font;
        const bool sameStyle = f.bold == font.bold && f.italic == font.italic;
        if (!sameFamily(f.family, font.family)) {
            if (sameStyle && style < 0)
                style = int(i);
            continue;
        }
        if (sameStyle)
            return int(i);
        if (family < 0)
            family = int(i);
    }
    if (family >= 0)
        return family;
    return style >= 0 ? style : 0;
}

int TrueTypeGlyphs::rasterisedGlyphs() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return int(m_glyphs.size());
}

std::int64_t TrueTypeGlyphs::layout(const std::string& text, const CaptionFont& font, int main,
                                    std::vector<Placed>* placed)
{
    const double em = emPixels(font);
    std::int64_t pen = 0;
    int previousFace = -1;
    int previousGlyph = 0;
    for (const char32_t c : codePointsOf(text)) {
        // Control characters and DEL draw nothing and advance nothing, and kerning still pairs the
        // glyphs on either side of them.
        if (c < 0x20 || c == 0x7f)
            continue;
        int face = main;
        int g = m_faces[std::size_t(face)]->file->glyphOf(c);
        // When the main face lacks the character, the first face in list order that has it is
        // used. If no face has it, the main face's glyph 0, its missing-glyph box, is drawn.
        for (std::size_t i = 0; g == 0 && i < m_faces.size(); ++i) {
            const int other = m_faces[i]->file->glyphOf(c);
            if (other != 0) {
                face = int(i);
                g = other;
            }
        }
        if (g == 0)
            face = main;
        const Face& f = *m_faces[std::size_t(face)];
        // Each face scales by its own units per em, so a fallback glyph matches the em size.
        const float scale = f.file->scaleForEm(float(em));
        // Kerning applies only between consecutive glyphs of one face when neither glyph is
        // missing.
        if (face == previousFace && previousGlyph != 0 && g != 0)
            pen += fixed(double(f.file->kerning(previousGlyph, g)) * scale);
        if (placed)
            placed->push_back(Placed{face, g, pen});
        // Each advance is rounded to 1/64 pixel, plus whole pixels for hand-made bold, which
        // widens each glyph by that amount.
        pen += fixed(double(f.file->advanceOf(g)) * scale) + 64 * f.emboldening(em);
        previousFace = face;
        previousGlyph = g;
    }
    return pen;
}

const TrueTypeGlyphs::Glyph& TrueTypeGlyphs::glyph(int face, int glyphIndex, double em, int quarter)
{
    // Sizes apart by less than a 64th of a pixel draw alike.
    const auto key = std::make_tuple(face, glyphIndex, int(fixed(em)), quarter);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end())
        return *found->second;
    // Callers hold m_lock. The reference returned stays valid across later insertions because the
    // map holds unique_ptrs and std::map never moves its nodes.
    const Face& f = *m_faces[std::size_t(face)];
    auto g = std::make_unique<Glyph>();
    g->coverage = f.file->rasterise(glyphIndex, f.file->scaleForEm(float(em)),
                                    float(quarter) / 4.0f, f.font.oblique ? kObliqueSlant : 0.0f);
    // Bold by hand: each row widened to the right by the strength, the most coverage winning.
    const int widen = f.emboldening(em);
    TrueTypeFont::Coverage& c = g->coverage;
    // Example with widen 1: the row 255, 0 becomes 255, 255, 0, one column wider.
    if (widen > 0 && c.width > 0) {
        const int width = c.width + widen;
        std::vector<unsigned char> wide(std::size_t(width) * std::size_t(c.height), 0);
        for (int y = 0; y < c.height; ++y) {
            const unsigned char* in = c.alpha.data() + std::size_t(y) * std::size_t(c.width);
            unsigned char* out = wide.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k <= widen; ++k)
                    out[x + k] = std::max(out[x + k], in[x]);
        }
        c.alpha = std::move(wide);
        c.width = width;
    }
    return *m_glyphs.emplace(key, std::move(g)).first->second;
}

TextExtent TrueTypeGlyphs::measure(const std::string& text, const CaptionFont& font)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_faces.empty())
        return {};
    // Ascent and width come from the main face alone, even when fallback faces supply glyphs.
    const int main = faceFor(font);
    const TrueTypeFont& file = *m_faces[std::size_t(main)]->file;
    TextExtent extent;
    extent.ascent =
        int(std::lround(double(file.ascent()) * file.scaleForEm(float(emPixels(font)))));
    extent.width = text.empty() ? 0 : roundedPixels(layout(text, font, main, nullptr));
    return extent;
}

void TrueTypeGlyphs::draw(Picture& target, Point origin, const std::string& text,
                          const CaptionFont& font, Pixel colour)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (text.empty() || target.isNull() || m_faces.empty())
        return;
    const int main = faceFor(font);
    const TrueTypeFont& file = *m_faces[std::size_t(main)]->file;
    const double em = emPixels(font);
    const float scale = file.scaleForEm(float(em));
    // The baseline sits the main face's ascent below origin.y, matching the ascent that measure
    // reports.
    const int baseline = origin.y + int(std::lround(double(file.ascent()) * scale));
    std::vector<Placed> placed;
    const std::int64_t advance = layout(text, font, main, &placed);
    for (const Placed& p : placed) {
        const std::int64_t pen = std::int64_t(origin.x) * 64 + p.pen;
        // Floor division gives the whole pixel, and the remainder gives the quarter. Pen 96 gives
        // pixel 1, remainder 32 and quarter 2; pen -10 gives pixel -1, remainder 54 and quarter 3.
        const std::int64_t whole = pen >= 0 ? pen / 64 : -((-pen + 63) / 64);
        const int quarter = int((pen - whole * 64) / 16);
        const TrueTypeFont::Coverage& c = glyph(p.face, p.glyph, em, quarter).coverage;
        const int left = int(whole) + c.left;
        const int top = baseline + c.top;
        for (int row = 0; row < c.height; ++row) {
            const int y = top + row;
            if (y < 0 || y >= target.height())
                continue;
            const unsigned char* src = c.alpha.data() + std::size_t(row) * std::size_t(c.width);
            Pixel* dst = target.row(y);
            // Rows and columns outside the picture are skipped, so a glyph may hang over any edge.
            const int from = std::max(0, -left);
            const int to = std::min(c.width, target.width() - left);
            for (int col = from; col < to; ++col)
                blendCoverage(dst[left + col], colour, src[col]);
        }
    }
    if (!font.underline && !font.strikeOut)
        return;
    // The lines run under (and through) the whole advance, placed by the face's own metrics.
    const int x0 = origin.x;
    const int x1 = origin.x + roundedPixels(advance);
    if (font.underline) {
        const int thickness = std::max(1, int(std::lround(file.underlineThickness() * scale)));
        // underlinePosition is negative below the baseline, and the line is kept at least one
        // pixel below, centred on its thickness. Example: position -150 and thickness 100 at scale
        // 1/64 give below 2 and thickness 2, so the top row is baseline + 1.
        const int below = std::max(1, int(std::lround(-file.underlinePosition() * scale)));
        fillTextLine(target, x0, x1, baseline + below - thickness / 2, thickness, colour);
    }
    if (font.strikeOut) {
        const int thickness = std::max(1, int(std::lround(file.strikeoutThickness() * scale)));
        // Measured upwards from the baseline and again centred on the thickness.
        const int above = int(std::lround(file.strikeoutPosition() * scale));
        fillTextLine(target, x0, x1, baseline - above - thickness / 2, thickness, colour);
    }
}

} // namespace gf
