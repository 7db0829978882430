#pragma once

#include "engine/geometry.h"
#include "engine/randomsource.h"
#include "engine/transitionrenderer.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>
#include <vector>

namespace gf
{

// The engine's transition renderer for Qt images. Frames are QImage::Format_RGB32, the engine's
// own pixel layout, so the engine draws straight into the image without a copy; pictures in
// another format are converted on the way (make them RGB32 once to avoid that).

// The renderer's callbacks with Qt images: `newImage` is the new picture, `frame` the frame
// being built. A handler may paint on the frame with a QPainter, or replace it with an image of
// its own (which is then taken over, at (0, 0)).
struct QtFrameHooks {
    std::function<void(const QImage& newImage, QImage& frame)> beforeNewFrame;
    std::function<void(const QImage& newImage, QImage& frame)> customDraw;
    std::function<void(const QImage& newImage, QImage& frame)> afterNewFrame;
};

// One frame of a transition from oldImage to newImage, as FrameInput with Qt images.
struct QtFrameInput {
    const QImage* oldImage = nullptr;
    const QImage* newImage = nullptr;
    int style = 0;
    int progress = 0;
    int step = 4;
    RandomSource* random = nullptr;
    const QtFrameHooks* hooks = nullptr;
    bool* cutToNewImage = nullptr;
    RevealedArea* revealed = nullptr;
};

// Builds the frame into `frame` and returns the rectangle that changed. A frame of another size
// or format than a W x H Format_RGB32 image is replaced by one.
QRect renderTransitionFrame(QImage& frame, const QtFrameInput& input);

// Rectangles (top to bottom, as revealChange() gives them) as a region.
QRegion toQRegion(const std::vector<Box>& boxes);

} // namespace gf
