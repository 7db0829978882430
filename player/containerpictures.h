#pragma once

#include "engine/container.h"
#include "engine/show.h"

#include <string>

namespace gf
{

class ScreenSaverReader;

// The show's pictures, decoded by the decoders the Linux player links (libjpeg-turbo, giflib,
// libpng) straight from the screen saver's file (or, for the tool's preview, from the files the
// project names). A picture that cannot be shown is named as the reader names it: "the picture
// of scene 3 (beach.jpg)", with the cause.
class ContainerPictures : public ShowPictures
{
public:
    explicit ContainerPictures(ScreenSaverReader& reader) : m_reader(reader) {}

    Picture scenePicture(int scene, Size box) override;
    Picture splashPicture(Size box) override;
    Picture backgroundPicture(Size box) override;

    // Any picture of the project (a null picture when it has none), reduced as above. Throws
    // as above.
    Picture decode(PieceRole role, int index, Size box);

private:
    ScreenSaverReader& m_reader;
};

} // namespace gf
