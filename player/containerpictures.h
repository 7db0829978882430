#pragma once

#include "engine/container.h"
#include "engine/show.h"

#include <string>

namespace gf
{

class ScreenSaverFile;

// The show's pictures, decoded by the engine's decoders straight from the screen saver's file
// (or, for the tool's preview, from the files the project names). A picture that cannot be
// shown is named as the user knows it: "the picture of scene 3 (beach.jpg)", with the cause.
class ContainerPictures : public ShowPictures
{
public:
    explicit ContainerPictures(ScreenSaverFile& file) : m_file(file) {}

    Picture scenePicture(int scene, Size box) override;
    Picture splashPicture(Size box) override;
    Picture backgroundPicture(Size box) override;

    // Any picture of the project (a null picture when it has none), reduced as above. Throws
    // as above.
    Picture decode(PieceRole role, int index, Size box);
    // "the picture of scene 3 (beach.jpg)", "the splash (logo.gif)": what an error says.
    std::string describe(PieceRole role, int index) const;

private:
    ScreenSaverFile& m_file;
};

} // namespace gf
