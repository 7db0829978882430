#pragma once

#include "engine/showsystem.h"

#include <memory>
#include <mutex>
#include <string>

namespace gf
{

// Caption text through FreeType, with fontconfig picking the face: the project names a family
// ("Arial") and fontconfig finds what the desktop has for it (Liberation Sans where Arial is
// missing), bold and italic faces where there are some, synthesised ones where not. Sizes are
// points at `dpi` dots an inch (96, as the tool's previews draw), glyphs are anti-aliased and
// blended over the picture; underline and strike-out are drawn as lines across the text.
// Characters the chosen face lacks come from another face fontconfig names for them.
//
// Safe to call from more than one thread (the show draws captions on its worker): calls are
// taken one at a time.
class FontGlyphs : public GlyphSource
{
public:
    explicit FontGlyphs(int dpi = 96);
    ~FontGlyphs() override;
    FontGlyphs(const FontGlyphs&) = delete;
    FontGlyphs& operator=(const FontGlyphs&) = delete;

    // False when FreeType or fontconfig could not start, or no face at all is found: then
    // measure() gives 0 x 0 and draw() draws nothing. Both start with the first call.
    bool ready();

    TextExtent measure(const std::string& text, const CaptionFont& font) override;
    void draw(Picture& target, Point origin, const std::string& text, const CaptionFont& font,
              Pixel colour) override;

    // The family name of the face fontconfig picks for `font` ("Liberation Sans" for "Arial"
    // on a desktop without Arial); empty when there is none.
    std::string faceFamily(const CaptionFont& font);

private:
    bool startedLocked();

    struct Fonts;
    std::unique_ptr<Fonts> m_fonts;
    std::mutex m_lock;
    bool m_started = false;
};

} // namespace gf
