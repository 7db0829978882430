/*
 * Set operations on half-open boxes.
 */
#include "engine/geometry.h"

#include <algorithm>

namespace gf
{

Box Box::clipped(int w, int h) const
{
    return intersected(Box{0, 0, w, h});
}

Box Box::intersected(const Box& o) const
{
    const Box c{std::max(l, o.l), std::max(t, o.t), std::min(r, o.r), std::min(b, o.b)};
    // Any empty result becomes the default box, so every disjoint intersection compares equal.
    if (c.isEmpty())
        return Box{};
    return c;
}

Box Box::united(const Box& o) const
{
    // Empty boxes are skipped, so their coordinates never stretch the union.
    if (o.isEmpty())
        return *this;
    if (isEmpty())
        return o;
    return Box{std::min(l, o.l), std::min(t, o.t), std::max(r, o.r), std::max(b, o.b)};
}

} // namespace gf
