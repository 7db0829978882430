#pragma once

// Pictures and checks for the renderer tests. The old image is one flat colour; every pixel of
// the new image carries its own coordinates (red = column mod 256, green = row mod 256) and a
// blue of 255 that the old image never has, so a frame pixel tells whether it shows the new
// image and which of its pixels.

#include "engine/framegeometry.h"
#include "engine/randomsource.h"
#include "engine/rectcopy.h"
#include "picshow/qtframe.h"
#include "platform/pictureadapter.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

namespace gf::test
{

inline constexpr uchar kOld[3] = {10, 20, 30};

// Frames are 32 bits per pixel (QImage::Format_RGB32); byte i of a row here is byte i of the
// row as red, green, blue bytes: channel i % 3 of pixel i / 3.
inline int rowByte(const QImage& image, int y, int i)
{
    const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(y))[i / 3];
    const int c = i % 3;
    return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
}

inline QImage oldPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(kOld[0], kOld[1], kOld[2]));
    return image;
}

inline QImage newPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            p[x] = qRgb(x & 255, y & 255, 255);
    }
    return image;
}

inline bool showsNew(const QImage& frame, int x, int y)
{
    return rowByte(frame, y, x * 3 + 2) == 255;
}

inline bool showsOld(const QImage& frame, int x, int y)
{
    return rowByte(frame, y, x * 3) == kOld[0] && rowByte(frame, y, x * 3 + 1) == kOld[1] &&
           rowByte(frame, y, x * 3 + 2) == kOld[2];
}

// The new image's pixel that frame pixel (x, y) shows (coordinates mod 256).
inline QPoint sourceOf(const QImage& frame, int x, int y)
{
    return QPoint(rowByte(frame, y, x * 3), rowByte(frame, y, x * 3 + 1));
}

// The engine's stretchCopy() on Qt images (Format_RGB32), drawing into `target` in place.
inline void stretchCopy(const QImage& source, const Box& s, QImage& target, const Box& d,
                        bool mirrorX = false, bool mirrorY = false)
{
    Picture into = pictureView(target);
    gf::stretchCopy(pictureView(source), s, into, d, mirrorX, mirrorY);
}

struct Rendered {
    QImage frame;
    QRect changed;
    bool cut = false;
};

inline Rendered render(int style, int w, int h, int p, int step = 4, std::uint32_t seed = 1,
                       const QtFrameHooks* hooks = nullptr)
{
    const QImage oldImage = oldPicture(w, h);
    const QImage newImage = newPicture(w, h);
    RandomSource random(seed);
    Rendered r;
    r.frame = QImage(w, h, QImage::Format_RGB32);
    QtFrameInput in;
    in.oldImage = &oldImage;
    in.newImage = &newImage;
    in.style = style;
    in.progress = p;
    in.step = step;
    in.random = &random;
    in.hooks = hooks;
    in.cutToNewImage = &r.cut;
    r.changed = renderTransitionFrame(r.frame, in);
    return r;
}

// Where a frame pixel shows the new image, as a predicate on (x, y).
using NewArea = std::function<bool(int x, int y)>;

inline NewArea inBoxes(std::vector<Box> boxes)
{
    return [boxes](int x, int y) {
        for (const Box& b : boxes) {
            if (x >= b.l && x < b.r && y >= b.t && y < b.b)
                return true;
        }
        return false;
    };
}

// Every pixel shows the new image exactly where `area` says and the old one elsewhere.
// Returns an empty string or a description of the first pixel that differs.
inline std::string compareAreas(const QImage& frame, const NewArea& area)
{
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const bool expectNew = area(x, y);
            if (expectNew ? !showsNew(frame, x, y) : !showsOld(frame, x, y)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") should show the " + (expectNew ? "new" : "old") + " image";
            }
        }
    }
    return {};
}

} // namespace gf::test
