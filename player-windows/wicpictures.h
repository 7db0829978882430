#pragma once

#include "engine/container.h"
#include "engine/picture.h"
#include "engine/show.h"

#include <string>

namespace gf
{

class ScreenSaverReader;

// Decodes a picture file's bytes with Windows Imaging Component (JPEG, GIF, BMP, PNG, TIFF and
// whatever codecs the system has), turned upright by its EXIF orientation, with its alpha (not
// premultiplied; opaque where the file has none). Throws
// gf::EngineError with the cause. COM is started on the calling thread when it is not yet.
Picture decodeWithWic(const std::string& bytes);

// Encodes the picture with WIC into the file at `path` (UTF-8), as a PNG file or, when the path
// ends in ".bmp", a bitmap; 24-bit colour, its alpha left out. Throws gf::EngineError with the
// cause.
void encodeWithWic(const Picture& picture, const std::string& path);

// The show's pictures, decoded by WIC from the screen saver's own file.
class WicPictures : public ShowPictures
{
public:
    explicit WicPictures(ScreenSaverReader& project) : m_project(project) {}
    Picture scenePicture(int scene, Size box) override;
    Picture splashPicture(Size box) override;
    Picture backgroundPicture(Size box) override;

    // A picture of the project by its role; a null picture when it has none. Throws
    // gf::EngineError naming the picture and its original file name.
    Picture picture(PieceRole role, int index);

private:
    ScreenSaverReader& m_project;
};

} // namespace gf
