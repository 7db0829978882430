#include "player/containerpictures.h"

#include "engine/decoders/picturedecoder.h"
#include "engine/error.h"
#include "engine/sceneschema.h"
#include "player/screensaverfile.h"

namespace gf
{

std::string ContainerPictures::describe(PieceRole role, int index) const
{
    // Scenes are counted from 1, as the tool shows them.
    std::string what = role == PieceRole::ScenePicture
                           ? "the picture of scene " + std::to_string(index + 1)
                           : "the " + pieceRoleText(role);
    // A built screen saver keeps a scene picture's file name apart from its path, which it
    // leaves out; one built before it did is named by the picture's type.
    std::string name = fileNameOf(m_file.originalPath(role, index));
    if (name.empty() && role == PieceRole::ScenePicture)
        name = keptSceneFileName(m_file.ini(), index);
    const std::string type = m_file.pieceType(role, index);
    if (!name.empty())
        what += " (" + name + ")";
    else if (!type.empty())
        what += " (a " + type + " file)";
    return what;
}

Picture ContainerPictures::decode(PieceRole role, int index, Size box)
{
    if (!m_file.has(role, index))
        return Picture();
    try {
        const std::unique_ptr<ReadableFile> piece = m_file.openPiece(role, index);
        // The decoder goes by the extension of the picture's own name, which is the type
        // recorded for an embedded piece.
        const PictureKind kind = pictureKindOfName("picture" + m_file.pieceType(role, index));
        return decodePicture(*piece, kind, box);
    } catch (const EngineError& e) {
        throw EngineError(m_file.path() + ": " + describe(role, index) + " cannot be shown. " +
                          e.text());
    } catch (const std::exception& e) {
        throw EngineError(m_file.path() + ": " + describe(role, index) + " cannot be shown. " +
                          e.what());
    }
}

Picture ContainerPictures::scenePicture(int scene, Size box)
{
    if (!m_file.has(PieceRole::ScenePicture, scene))
        throw EngineError(m_file.path() + ": " + describe(PieceRole::ScenePicture, scene) +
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
