// <windows.h> comes before the other Windows headers, which need its types.
#include <windows.h>

#include "frameataction.h"

#include "engine/error.h"
#include "engine/screensaverreader.h"
#include "showglyphs.h"
#include "wicpictures.h"

#include <memory>

namespace gf
{

void writeFrameAt(ScreenSaverReader& project, const FrameAtRequest& request)
{
    WicPictures pictures(project);
    const std::unique_ptr<GlyphSource> glyphs = showGlyphs(project);
    ReportedOnStandardError events;
    // Pictures that fail are reported through events on stderr, and the frame is drawn without
    // them.
    const Picture frame =
        frameAt(project.showSetup(), request.size, request.ms, pictures, *glyphs, &events);
    try {
        encodeWithWic(frame, request.out);
    } catch (const EngineError& e) {
        // Only encoding errors get the file's name added; errors from drawing pass through as
        // thrown.
        throw EngineError("Cannot create file " + request.out + ": " + e.text());
    }
}

} // namespace gf
