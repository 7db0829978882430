#pragma once

#include <QImage>

namespace gf
{

// The pictures that stand in for a scene whose file is missing: a grey card with a yellow
// and black striped border saying that the file was not found and that the scene settings
// can be opened to locate it manually. Both are 24-bit bitmaps drawn once and shared.

// "filenotfoundbmp1", 102 x 77: drawn into the scene's thumbnail (fileNotFoundThumbnail() in
// scenes/thumbnail.h).
QImage fileNotFoundBitmap1();
// "filenotfoundbmp2", 260 x 195: the size of the properties dialog's preview.
QImage fileNotFoundBitmap2();

// The same cards for a picture that exists but cannot be decoded: a grey card with a red and
// black striped border saying that the picture cannot be opened and that Change Image File
// picks another one. "cannotopenbmp1" (102 x 77, in cannotOpenThumbnail()) and
// "cannotopenbmp2" (260 x 195).
QImage cannotOpenBitmap1();
QImage cannotOpenBitmap2();

// A built-in bitmap by its resource name ("filenotfoundbmp1", "filenotfoundbmp2",
// "cannotopenbmp1", "cannotopenbmp2"); a null image for another name.
QImage fileNotFoundResource(const char* name);

} // namespace gf
