#pragma once

#include "engine/captionlayers.h"
#include "engine/geometry.h"
#include "engine/motion.h"
#include "engine/picture.h"
#include "engine/transitionrenderer.h"

namespace gf
{

// A scene whose picture pans or zooms: what it takes to draw the scene again at any moment of
// its time, into the image that shows it, touching only the picture's box and the caption's.
struct MovingScene {
    Picture picture; // the scene's picture at its box's size, opaque
    Box target;      // where it goes in the image (it may reach past the screen's edges)
    Motion motion = Motion::None;
    int amount = kMotionAmountDefault;
    CaptionLayers caption; // empty when the scene shows none
    // What the scene shows around its picture when that is not the show's background (a soft
    // copy of the picture), at the screen's size; null otherwise.
    Picture backdrop;
    // Whether the image that shows the scene is the show's background outside the picture's
    // box and the caption's (it has no soft copy of the picture around it).
    bool overBackground = true;
    // The progress through the scene's time runs evenly from `fromProgress` at `fromMs` to 1
    // at `endMs`.
    double fromMs = 0;
    double fromProgress = 0;
    double endMs = 0;
    // A picture that travels up or down keeps its rows filtered across from one frame to the
    // next (the columns sample it the same way all along), in up to 128 MB.
    mutable KeptRows keptRows;

    double progressAt(double nowMs) const;
    // From `nowMs` on, the picture moves on from where it is to its end at `untilMs`.
    void runUntil(double nowMs, double untilMs);
    // What a redraw changes in an image of `size`.
    Box box(Size size) const;
    // Draws the scene at `progress` into `image`, which shows it already at another moment
    // over `background` (of the image's size), or over its own backdrop when it has one. With
    // `within` (of the image's size), the picture is drawn only there (the caption's box is
    // drawn whole).
    void draw(Picture& image, const Picture& background, double progress,
              const ClipRegion* within = nullptr) const;
    // The picture alone at `progress` into `image`, within `within` (of the image's size),
    // where `placement` puts it; with `mix` (in its place only), mixed into what the image holds.
    void drawPicture(Picture& image, double progress, const ClipRegion* within,
                     const NewImagePlacement& placement = NewImagePlacement{},
                     const FrameMix* mix = nullptr) const;
};

// The picture drawn over what lies under its box in `background` (the nearest edge pixel
// beyond the screen), where it is not opaque; the picture itself when it is.
Picture opaqueOver(const Picture& picture, const Picture& background, const Box& target);

} // namespace gf
