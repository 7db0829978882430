#pragma once

#include "engine/picture.h"
#include "project/scene.h"

#include <QImage>
#include <QSize>
#include <memory>

namespace gf
{

class IniStore;
struct ReadyScene;

// Scene n composed full screen as the screen saver shows it on a screen of this size, drawn by
// the show's own engine with the tool's fonts: the background colour, the background picture
// tiled or stretched, the scene's picture by its display size (and its motion), and its caption
// with font, position and shadow. The pictures are decoded once, when it is made; each moment
// of the scene is drawn from them.
class FullScreenComposer
{
public:
    // Throws gf::Error when the picture or the background picture cannot be decoded (an empty
    // picture counts as one that cannot).
    FullScreenComposer(const IniStore& store, int n, QSize screen);

    // Whether there is nothing to show: the scene has no picture file, or the screen no size.
    bool isNull() const { return !m_ready; }
    // Whether the picture moves while the scene shows, and for how long the scene shows.
    bool moves() const;
    int durationMs() const;
    // The screen at `progress` of the scene's time (0 to 1); a null image when isNull().
    QImage compose(double progress) const;

private:
    Scene m_scene;
    Picture m_background; // the background colour and picture
    std::shared_ptr<const ReadyScene> m_ready;
};

// The screen at the start of scene n; a null image when the scene has no picture file. Throws
// as FullScreenComposer does.
QImage composeFullScreenPreview(const IniStore& store, int n, QSize screen);

} // namespace gf
