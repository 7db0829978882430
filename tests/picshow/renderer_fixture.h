#pragma once

// Pictures and checks for the renderer tests. The old image is one flat colour; every pixel of
// the new image carries its own coordinates (red = column mod 256, green = row mod 256) and a
// blue of 255 that the old image never has, so a frame pixel tells whether it shows the new
// image and which of its pixels.

#include "picshow/framegeometry.h"
#include "picshow/transitionrenderer.h"
#include "engine/randomsource.h"

#include <QImage>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

namespace gf::test
{

inline constexpr uchar kOld[3] = {10, 20, 30};

inline QImage oldPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* p = image.scanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            p[0] = kOld[0];
            p[1] = kOld[1];
            p[2] = kOld[2];
        }
    }
    return image;
}

inline QImage newPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* p = image.scanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            p[0] = uchar(x & 255);
            p[1] = uchar(y & 255);
            p[2] = 255;
        }
    }
    return image;
}

inline bool showsNew(const QImage& frame, int x, int y)
{
    return frame.constScanLine(y)[x * 3 + 2] == 255;
}

inline bool showsOld(const QImage& frame, int x, int y)
{
    const uchar* p = frame.constScanLine(y) + x * 3;
    return p[0] == kOld[0] && p[1] == kOld[1] && p[2] == kOld[2];
}

// The new image's pixel that frame pixel (x, y) shows (coordinates mod 256).
inline QPoint sourceOf(const QImage& frame, int x, int y)
{
    const uchar* p = frame.constScanLine(y) + x * 3;
    return QPoint(p[0], p[1]);
}

struct Rendered {
    QImage frame;
    QRect changed;
    bool cut = false;
};

inline Rendered render(int style, int w, int h, int p, int step = 4, std::uint32_t seed = 1,
                       const FrameHooks* hooks = nullptr)
{
    const QImage oldImage = oldPicture(w, h);
    const QImage newImage = newPicture(w, h);
    RandomSource random(seed);
    Rendered r;
    r.frame = QImage(w, h, QImage::Format_RGB888);
    FrameInput in;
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
