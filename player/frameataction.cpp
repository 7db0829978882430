/*
 * Renders one moment of the player's own show and saves it as a PNG. The setup, pictures and
 * glyphs all come from the same container reader, frameAt draws the frame, and writePngFile stores
 * it.
 */
#include "player/frameataction.h"

#include "engine/error.h"
#include "player/containerpictures.h"
#include "player/pngfile.h"
#include "player/posixfiles.h"
#include "player/screensaverfile.h"
#include "player/showglyphs.h"

#include <cstdio>

namespace gf
{

int runFrameAt(const std::string& ownFile, const FrameAtRequest& request)
{
    try {
        ScreenSaverFile file(ownFile, workingProjectFile());
        ShowSetup setup = file.reader().showSetup();
        ContainerPictures pictures(file.reader());
        const std::unique_ptr<GlyphSource> glyphs = showGlyphs(file.reader());
        ReportedOnStandardError events;
        const Picture frame =
            frameAt(std::move(setup), request.size, request.ms, pictures, *glyphs, &events);
        writePngFile(frame, request.out);
        return 0;
    } catch (const EngineError& e) {
        std::fprintf(stderr, "%s\n", e.text().c_str());
        return 1;
    }
}

} // namespace gf
