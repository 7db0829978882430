#pragma once

#include <QImage>
#include <QSize>

namespace gf
{

// Two pictures drawn in code, for showing the transitions without any files: a warm evening
// landscape (the old picture) and a cool geometric pattern (the new picture). Both are
// W x H, QImage::Format_RGB32 (the renderer's own pixels), and look the same at any size.
QImage sampleOldPicture(const QSize& size);
QImage sampleNewPicture(const QSize& size);

} // namespace gf
