#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <functional>

namespace gf
{

// Decodes a JPEG file held in memory with libjpeg-turbo. With a box of positive size the
// picture is decoded reduced by DCT scaling (see jpegScaleNumerator); with an empty box at
// full size. *fullSize (when not null) receives the size in the file's header.
//
// libjpeg's errors (not a JPEG file, corrupt data it cannot go past, unsupported colour
// spaces) throw gf::Error carrying libjpeg's own message; they never end the process.
// Warnings, such as a file cut short, do not stop the decoding: the part the file holds is
// returned, the rest as libjpeg fills it.
//
// The result is Format_RGB32. Pictures whose decoded size would exceed maxBytes are refused;
// `reserve` (when set) is told the decoded size in bytes before the picture is allocated.
QImage decodeJpeg(const unsigned char* data, std::size_t size, const QSize& box, QSize* fullSize,
                  qint64 maxBytes, const std::function<void(qint64 bytes)>& reserve = {});

} // namespace gf
