#pragma once

#include <QImage>
#include <QSize>

namespace gf
{

class IniStore;

// The picture the full-screen preview shows for scene n, the way the screen saver shows it on a
// screen of this size: the background colour, the background picture tiled or stretched, the
// scene's picture by its display size, and its caption with font, position and shadow.
// Returns a null image when the scene has no picture file. Throws gf::Error when the picture or
// the background picture cannot be decoded (an empty picture counts as one that cannot).
QImage composeFullScreenPreview(const IniStore& store, int n, QSize screen);

} // namespace gf
