#pragma once

#include "project/scene.h"

#include <QImage>
#include <QSize>

namespace gf
{

class IniStore;

// Scene n composed full screen the way the screen saver shows it on a screen of this size: the
// background colour, the background picture tiled or stretched, the scene's picture by its
// display size (and its motion), and its caption with font, position and shadow. The pictures
// are decoded once, when it is made; each moment of the scene is composed from them.
class FullScreenComposer
{
public:
    // Throws gf::Error when the picture or the background picture cannot be decoded (an empty
    // picture counts as one that cannot).
    FullScreenComposer(const IniStore& store, int n, QSize screen);

    // Whether there is nothing to show: the scene has no picture file, or the screen no size.
    bool isNull() const { return m_picture.isNull(); }
    // Whether the picture moves while the scene shows, and for how long the scene shows.
    bool moves() const;
    int durationMs() const;
    // The screen at `progress` of the scene's time (0 to 1); a null image when isNull().
    QImage compose(double progress) const;

private:
    Scene m_scene;
    int m_n = 0;
    QSize m_screen;
    QImage m_picture;
    QImage m_backdrop; // the background colour and picture
};

// The screen at the start of scene n; a null image when the scene has no picture file. Throws
// as FullScreenComposer does.
QImage composeFullScreenPreview(const IniStore& store, int n, QSize screen);

} // namespace gf
