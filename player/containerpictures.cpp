#include "player/containerpictures.h"

#include "engine/decoders/picturedecoder.h"
#include "engine/error.h"
#include "engine/screensaverreader.h"

namespace gf
{

Picture ContainerPictures::decode(PieceRole role, int index, Size box)
{
    if (!m_reader.has(role, index))
        return Picture();
    try {
        const std::unique_ptr<ReadableFile> piece = m_reader.openPiece(role, index);
        // The decoder goes by the extension of the picture's own name, which is the type
        // recorded for an embedded piece.
        const PictureKind kind = pictureKindOfName("picture" + m_reader.pieceType(role, index));
        return decodePicture(*piece, kind, box);
    } catch (const EngineError& e) {
        throw EngineError(m_reader.name() + ": " + m_reader.pieceLabel(role, index) +
                          " cannot be shown. " + e.text());
    } catch (const std::exception& e) {
        throw EngineError(m_reader.name() + ": " + m_reader.pieceLabel(role, index) +
                          " cannot be shown. " + e.what());
    }
}

Picture ContainerPictures::scenePicture(int scene, Size box)
{
    if (!m_reader.has(PieceRole::ScenePicture, scene))
        throw EngineError(m_reader.name() + ": " +
                          m_reader.pieceLabel(PieceRole::ScenePicture, scene) +
                          " cannot be shown. The screen saver holds no picture for it.");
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
