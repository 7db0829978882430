/*
 * Embeds a font file in the program's read-only data at build time. It is handed out as a regular
 * and a bold font that share the same bytes, with the bold one emboldened when drawn.
 */
#include "player/fallbackfont.h"

#include <memory>
#include <string>

// The font file, taken into the program as it is (GF_FALLBACK_FONT names it).
#define GF_STRINGIFY(x) #x
#define GF_PATH(x) GF_STRINGIFY(x)
// .incbin places the file between two hidden symbols, so the font's length is the distance between
// them.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl gf_fallback_font_start\n"
    ".hidden gf_fallback_font_start\n"
    ".globl gf_fallback_font_end\n"
    ".hidden gf_fallback_font_end\n"
    "gf_fallback_font_start:\n"
    ".incbin \"" GF_PATH(GF_FALLBACK_FONT) "\"\n"
                                           "gf_fallback_font_end:\n"
                                           ".previous\n");
extern "C" const char gf_fallback_font_start[];
extern "C" const char gf_fallback_font_end[];

namespace gf
{

std::vector<EmbeddedFont> fallbackFonts()
{
    // The bytes are copied into one shared string on the first call. Later calls and both fonts
    // share that string.
    static const std::shared_ptr<const std::string> bytes =
        std::make_shared<const std::string>(gf_fallback_font_start, gf_fallback_font_end);
    EmbeddedFont regular;
    regular.family = "DejaVu Sans";
    regular.bytes = bytes;
    EmbeddedFont bold = regular;
    bold.bold = true;
    bold.embolden = true;
    return {regular, bold};
}

} // namespace gf
