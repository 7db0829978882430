/*
 * Produces the picture for the small preview monitor and draws it. previewMonitorPicture asks the
 * picture source for the project's preview picture, then for each scene index in turn, reporting
 * each thrown EngineError through `report` and moving on; the first decoded scene is fitted over
 * the background colour. drawPreviewMonitor fills a target with the background and stretches that
 * picture over it, and drawPreviewScreenInside runs both at the largest monitor-shaped area of a
 * place.
 */
#include "engine/previewmonitor.h"

#include "engine/error.h"
#include "engine/rectcopy.h"
#include "engine/scenelayout.h"
#include "engine/showoptions.h"

namespace gf
{

namespace
{

// The project's background colour, a colour reference (0x00BBGGRR), as a pixel.
Pixel backgroundOf(const ShowOptions& options)
{
    // Red sits in the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    const int c = options.backgroundColor;
    return rgb(c & 255, (c >> 8) & 255, (c >> 16) & 255);
}

Box whole(const Picture& picture)
{
    return Box::fromSize(0, 0, picture.width(), picture.height());
}

} // namespace

Picture previewMonitorPicture(const PiecePictureSource& pictures, const ShowOptions& options,
                              const std::function<void(const std::string& line)>& report,
                              Size screen)
{
    auto say = [&](const EngineError& e) {
        if (report)
            report(e.text());
    };
    const Size monitor = screen.isEmpty() ? kPreviewMonitorSize : screen;
    try {
        // Asked for with an empty box; a non-null result is returned as the source gives it, with
        // no fitting and no background.
        Picture own = pictures(PieceRole::PreviewPicture, 0, Size{});
        if (!own.isNull())
            return own;
    } catch (const EngineError& e) {
        say(e);
    }
    for (int n = 0; n < options.imageCount; ++n) {
        Picture scene;
        try {
            scene = pictures(PieceRole::ScenePicture, n, monitor);
        } catch (const EngineError& e) {
            // A scene that throws is reported and the next index is tried; a null scene is skipped
            // below without a report.
            say(e);
            continue;
        }
        if (scene.isNull())
            continue;
        // The scene as the monitor's screen would show it: fitted over the background.
        Picture shown(monitor.width, monitor.height, backgroundOf(options));
        const Box fitted = fitRect({scene.width(), scene.height()}, whole(shown));
        stretchCopy(scene, whole(scene), shown, fitted);
        return shown;
    }
    return Picture();
}

void drawPreviewMonitor(const Picture& shown, const ShowOptions& options, Picture& target)
{
    target.fill(backgroundOf(options));
    if (!shown.isNull() && !target.isNull())
        stretchCopy(shown, whole(shown), target, whole(target));
}

void drawPreviewScreenInside(const PiecePictureSource& pictures, const ShowOptions& options,
                             const std::function<void(const std::string& line)>& report,
                             Picture& place)
{
    const Box area = fitRect(kPreviewMonitorSize, whole(place));
    Picture screen(area.width(), area.height());
    // When the screen picture comes out null, `place` keeps all its pixels.
    if (screen.isNull())
        return;
    drawPreviewMonitor(
        previewMonitorPicture(pictures, options, report, {area.width(), area.height()}), options,
        screen);
    stretchCopy(screen, whole(screen), place, area);
}

} // namespace gf
