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
// The result is Format_RGB32. Pictures whose decoding would cost more than maxBytes
// (jpegDecodingCost) are refused; `reserve` (when set) is told that cost before the picture is
// allocated.
// What decoding costs beyond the file: the 32-bit result of the output size and, for a
// progressive file (several scans), libjpeg's buffer of every coefficient of the full picture.
// Pictures costing more than maxBytes are refused, and libjpeg's own memory is held to what the
// result leaves of maxBytes.
qint64 jpegDecodingCost(const QSize& output, const QSize& full, int components, bool progressive);

QImage decodeJpeg(const unsigned char* data, std::size_t size, const QSize& box, QSize* fullSize,
                  qint64 maxBytes, const std::function<void(qint64 bytes)>& reserve = {});

} // namespace gf
