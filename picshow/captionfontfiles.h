#pragma once

#include "engine/sceneschema.h"
#include "engine/truetypeglyphs.h"

#include <QString>
#include <vector>

namespace gf
{

// A caption family and style as this desktop draws it: the font file fontconfig resolves it to
// ("Arial" bold to LiberationSans-Bold.ttf where Arial is missing), the first of its choices
// whose licence lets a screen saver carry it (the OS/2 fsType bits) and whose outlines the
// engine reads.
struct CaptionFontFile {
    QString family; // as the scenes name it
    bool bold = false;
    bool italic = false;
    QString file;  // empty when the desktop has no font that can be used
    int index = 0; // the face in a collection
    QString face;  // the family of the face in the file ("Liberation Sans")
    bool embolden = false;
    bool oblique = false;
    // The face the desktop chose first when its licence forbids embedding ("Some Font"); the
    // file above is then the next choice.
    QString refusedFace;
};

// The file for a family and style, resolved once per process and kept.
CaptionFontFile captionFontFile(const QString& family, bool bold, bool italic);

// The families and styles the captions of `scenes` are drawn in, each once, in the order the
// scenes first use them: scenes that show a caption with text.
std::vector<CaptionFontFile> captionFontFilesOf(const std::vector<EngineScene>& scenes);

// The fonts to draw the captions of `scenes` with, read from their files: what a screen saver
// built now would carry. Fonts whose file cannot be read are left out.
std::vector<EmbeddedFont> desktopCaptionFonts(const std::vector<EngineScene>& scenes);
// The font for one family and style (none when the desktop has none).
std::vector<EmbeddedFont> desktopCaptionFont(const QString& family, bool bold, bool italic);

} // namespace gf
