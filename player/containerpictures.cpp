#include "player/containerpictures.h"

#include "engine/decoders/picturedecoder.h"
#include "engine/error.h"
#include "engine/screensaverreader.h"

namespace gf
{

Picture ContainerPictures::decode(PieceRole role, int index, Size box)
{
    return decodePicturePiece(m_reader, role, index, [&](ReadableFile& piece) {
        // The decoder goes by the extension of the picture's own name, which is the type
        // recorded for an embedded piece.
        return decodePicture(piece, pictureKindOfName("picture" + m_reader.pieceType(role, index)),
                             box);
    });
}

Picture ContainerPictures::scenePicture(int scene, Size box)
{
    if (!m_reader.has(PieceRole::ScenePicture, scene))
        throw missingScenePicture(m_reader, scene, "The screen saver");
    return decode(PieceRole::ScenePicture, scene, box);
}

Picture ContainerPictures::splashPicture(Size box)
{
    return decode(PieceRole::Splash, 0, box);
}

Picture ContainerPictures::backgroundPicture(Size box)
{
    return decode(PieceRole::Background, 0, box);
}

} // namespace gf
