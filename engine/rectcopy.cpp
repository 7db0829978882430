#include "picshow/rectcopy.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace gf
{

namespace
{

// Source offset (0 to m - 1) of destination offset i of a span of n taking a span of m.
inline int sourceOffset(int i, int n, int m, bool mirror)
{
    const int o = int((std::int64_t(2 * i + 1) * m) / (std::int64_t(2) * n));
    return mirror ? m - 1 - o : o;
}

} // namespace

void stretchCopy(const QImage& source, const Box& s, QImage& target, const Box& d, bool mirrorX,
                 bool mirrorY)
{
    if (s.isEmpty() || d.isEmpty())
        return;
    const Box dc = d.clipped(target.width(), target.height());
    if (dc.isEmpty())
        return;
    const int sw = s.width();
    const int sh = s.height();
    const int dw = d.width();
    const int dh = d.height();

    // The destination columns whose source column lies inside the source image form one run,
    // since the mapping is monotonic.
    thread_local std::vector<int> columnOffsets;
    columnOffsets.clear();
    int firstColumn = -1;
    for (int x = dc.l; x < dc.r; ++x) {
        const int sx = s.l + sourceOffset(x - d.l, dw, sw, mirrorX);
        if (sx < 0 || sx >= source.width()) {
            if (firstColumn >= 0)
                break;
            continue;
        }
        if (firstColumn < 0)
            firstColumn = x;
        columnOffsets.push_back(sx * 3);
    }
    if (firstColumn < 0)
        return;
    const int count = int(columnOffsets.size());
    const bool straight = sw == dw && !mirrorX;
    const size_t bytes = size_t(count) * 3;

    int previousSourceRow = -1;
    const uchar* previousRow = nullptr;
    for (int y = dc.t; y < dc.b; ++y) {
        const int sy = s.t + sourceOffset(y - d.t, dh, sh, mirrorY);
        if (sy < 0 || sy >= source.height())
            continue;
        uchar* out = target.scanLine(y) + firstColumn * 3;
        if (sy == previousSourceRow && previousRow) {
            std::memcpy(out, previousRow, bytes);
        } else {
            const uchar* in = source.constScanLine(sy);
            if (straight) {
                std::memcpy(out, in + columnOffsets[0], bytes);
            } else {
                const int* offsets = columnOffsets.data();
                uchar* o = out;
                int i = 0;
                // Four bytes at a time, each pixel's fourth byte overwritten by the next pixel;
                // the last pixel of the run, and the last row of the source (whose fourth byte
                // may lie past the image), three at a time.
                if (sy + 1 < source.height()) {
                    for (; i + 1 < count; ++i, o += 3) {
                        std::uint32_t v;
                        std::memcpy(&v, in + offsets[i], 4);
                        std::memcpy(o, &v, 4);
                    }
                }
                for (; i < count; ++i, o += 3) {
                    const uchar* p = in + offsets[i];
                    o[0] = p[0];
                    o[1] = p[1];
                    o[2] = p[2];
                }
            }
        }
        previousSourceRow = sy;
        previousRow = out;
    }
}

} // namespace gf
