#pragma once

#include "engine/truetypeglyphs.h"

#include <memory>
#include <string>
#include <vector>

namespace gf
{

class ProfileIni;
class ScreenSaverReader;

// How a screen saver records the caption fonts it carries, in the section [Fonts] of its
// project: FontCount, and for font N (from 1) the family and style the scenes name
// (Font1Family, Font1Bold, Font1Italic), the face that was embedded for them (Font1Face, its
// number in a collection Font1Index), whether that face is given bold or italic by hand
// (Font1Embolden, Font1Oblique), and, as for every piece, Font1Type and Font1DiskSize.
inline constexpr const char* kFontsSection = "Fonts";
inline constexpr const char* kFontCountKey = "FontCount";
enum class FontKey { Family, Bold, Italic, Face, Index, Embolden, Oblique };
std::string fontKeyName(int n, FontKey key);

// The project the tool's preview player shows, beside the working project file in the same
// folder: the working project as a build would carry it, its caption fonts named by their files
// (Font1=/usr/share/fonts/...) in place of pieces.
inline constexpr const char* kPreviewProjectFileName = "previewshow.ini";

// What the project records of font N, without its bytes.
EmbeddedFont recordedFont(const ProfileIni& ini, int n);

// The caption fonts a built screen saver carries, with their bytes, or, for the bare player of
// the tool's preview, the font files its project names; none for a screen saver built before it
// carried fonts (or without captions), whose captions the front end draws with its system's
// fonts. Throws gf::EngineError when a font cannot be read.
std::vector<EmbeddedFont> embeddedCaptionFonts(ScreenSaverReader& reader);

// The captions' glyphs drawn from the fonts the screen saver carries (embeddedCaptionFonts);
// null when it carries none that can be drawn from, and the front end draws with its own.
std::unique_ptr<GlyphSource> carriedFontGlyphs(ScreenSaverReader& reader);

} // namespace gf
