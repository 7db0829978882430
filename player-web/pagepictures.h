#pragma once

#include "engine/container.h"
#include "engine/show.h"

#include <string>

namespace gf
{

class ReadableFile;
class ScreenSaverReader;

// Decodes a picture inside the page, chosen by its type (the extension recorded for it, ".jpg"):
// JPEG, PNG and GIF through stb_image, turned upright by their EXIF orientation as the players
// turn them; anything else as a Windows bitmap by the engine's own reader, as the Linux player
// reads it. Lossless pictures give the players' pixels. Throws gf::EngineError naming the cause.
Picture decodePagePicture(ReadableFile& file, const std::string& type);

// The show's pictures from the data the page carries. A picture that cannot be shown is named
// as the reader names it, with the cause.
class PagePictures : public ShowPictures
{
public:
    explicit PagePictures(ScreenSaverReader& reader) : m_reader(reader) {}

    Picture scenePicture(int scene, Size box) override;
    Picture splashPicture(Size box) override;
    Picture backgroundPicture(Size box) override;

    // Scene `scene`'s picture as the browser decoded it (upright, perhaps reduced to cover the
    // screen): the next scenePicture() for that scene takes it instead of decoding the piece.
    // One is kept; another replaces it.
    void give(int scene, Picture picture);

    // The EXIF orientation of scene `scene`'s picture (1 when it has none, or no picture).
    int orientation(int scene);

private:
    Picture decode(PieceRole role, int index);

    ScreenSaverReader& m_reader;
    int m_givenScene = -1;
    Picture m_given;
};

} // namespace gf
