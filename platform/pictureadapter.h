#pragma once

#include "engine/geometry.h"
#include "engine/picture.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace gf
{

// The engine's pictures and rectangles seen through Qt's types, and Qt's seen through the
// engine's, without copying pixels. A 32-bit image (Format_RGB32, ARGB32 or
// ARGB32_Premultiplied) has the engine's pixel layout.

// Whether an image has the engine's pixel layout.
bool hasEnginePixels(const QImage& image);

// The image's pixels as a picture. The picture views the image's memory: the image must stay
// alive, and keep its size and format, while the picture is used. Any other format, and a
// null image, give a null picture. The non-const form detaches the image first, so writing
// through the picture never changes another copy of it.
Picture pictureView(QImage& image);
// Read-only: write nothing through it.
Picture pictureView(const QImage& image);

// The picture's pixels as a Format_RGB32 image, sharing them: the image keeps the picture's
// pixels alive (a picture that owns its pixels) for as long as any copy of the image lives.
// For a view, what it views must outlive the image. A null picture gives a null image.
QImage imageView(const Picture& picture);

// The image as a picture with pixels of its own, converted to 32 bits where needed.
Picture toPicture(const QImage& image);

inline QRect toQRect(const Box& b)
{
    return b.isEmpty() ? QRect() : QRect(b.l, b.t, b.width(), b.height());
}
inline Box toBox(const QRect& r)
{
    return r.isEmpty() ? Box{} : Box{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
inline QSize toQSize(const Size& s)
{
    return QSize(s.width, s.height);
}
inline Size toSize(const QSize& s)
{
    return Size{s.width(), s.height()};
}

} // namespace gf
