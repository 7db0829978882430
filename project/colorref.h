#pragma once

#include <QColor>

namespace gf
{

// Colours are stored as colour references: 0x00BBGGRR, red in the lowest byte.
inline QColor colorFromColorRef(int value)
{
    const auto v = static_cast<unsigned>(value);
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

inline int colorRefFromColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace gf
