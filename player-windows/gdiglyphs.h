#pragma once

#include "engine/showsystem.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace gf
{

// Caption text through GDI: the font the project stores (Windows finds the nearest face), drawn
// smoothed over the frame. Safe to call from the show's worker thread and the player's.
class GdiGlyphs : public GlyphSource
{
public:
    GdiGlyphs();
    ~GdiGlyphs() override;
    GdiGlyphs(const GdiGlyphs&) = delete;
    GdiGlyphs& operator=(const GdiGlyphs&) = delete;

    TextExtent measure(const std::string& text, const CaptionFont& font) override;
    void draw(Picture& target, Point origin, const std::string& text, const CaptionFont& font,
              Pixel colour) override;

private:
    using FontKey = std::tuple<std::string, int, bool, bool, bool, bool>;
    void* fontFor(const CaptionFont& font); // an HFONT, kept until the glyph source goes

    std::mutex m_lock;
    void* m_dc;          // a memory DC for measuring and drawing
    int m_pixelsPerInch; // of the screen
    std::map<FontKey, void*> m_fonts;
};

} // namespace gf
