#pragma once

#include "engine/showsystem.h"

#include <QFont>
#include <QImage>

namespace gf
{

// The size of `font` in points on `image` (fonts given in pixels are converted with the image's
// resolution).
int captionPointSize(const QFont& font, const QImage& image);

// Caption text measured and drawn with Qt: the glyphs the engine's caption drawing uses in the
// tool's previews and in the player.
//
// It is made from the tool's own font for the caption, which carries more than a project
// stores (hinting, antialiasing, a size in pixels): asked for the font that one stands for
// (captionFont()), it draws in it unchanged; any other font is built from the family, size and
// style the engine names.
class QtGlyphs : public GlyphSource
{
public:
    // `device` gives the resolution fonts are measured at (the picture drawn on).
    QtGlyphs(const QFont& font, const QImage& device);

    // The engine's name for the font the glyphs were made from.
    const CaptionFont& captionFont() const { return m_standsFor; }

    TextExtent measure(const std::string& text, const CaptionFont& font) override;
    void draw(Picture& target, Point origin, const std::string& text, const CaptionFont& font,
              Pixel colour) override;

private:
    QFont qtFont(const CaptionFont& font) const;

    QFont m_font;
    CaptionFont m_standsFor;
    QImage m_device;
};

} // namespace gf
