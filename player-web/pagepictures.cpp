/*
 * Decodes the show's pictures for the page: JPEG, PNG and GIF, chosen by type, go through
 * stb_image after a signature check and a size check, and anything else goes through the engine's
 * bitmap reader. PagePictures sends each role and scene through decodePicturePiece, except that a
 * scene picture handed over by give() is used once instead. orientation() reads only the head of a
 * scene's picture for its EXIF value.
 */
#include "pagepictures.h"

#include "engine/decoders/bmpdecoder.h"
#include "engine/error.h"
#include "engine/exiforientation.h"
#include "engine/picturebudget.h"
#include "engine/screensaverreader.h"

#include <cstring>
#include <memory>
#include <stb_image.h>
#include <utility>
#include <vector>

namespace gf
{

namespace
{

// What stb_image decodes of a picture's type, and the first bytes that kind's files begin
// with: the type decides, as for the players, and a file of another kind is refused.
struct StbKind {
    const char* name;
    const char* signature;
    std::size_t signatureLength;
};

const StbKind* stbKindOf(const std::string& type)
{
    static const StbKind jpeg{"JPEG", "\xff\xd8", 2};
    static const StbKind png{"PNG", "\x89PNG", 4};
    static const StbKind gif{"GIF", "GIF8", 4};
    // Only ASCII capitals are lowered, so ".JPG" and ".Png" match; any other type yields null and
    // falls to the bitmap reader.
    std::string t = type;
    for (char& c : t)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (t == ".jpg" || t == ".jpeg" || t == ".jpe" || t == ".jfif")
        return &jpeg;
    if (t == ".png")
        return &png;
    if (t == ".gif")
        return &gif;
    return nullptr;
}

struct StbPixels {
    unsigned char* data = nullptr;
    ~StbPixels() { stbi_image_free(data); }
};

Picture decodeWithStb(ReadableFile& file, const StbKind& kind)
{
    const std::vector<unsigned char> bytes = readWholeFile(file, kMaxPictureBytes);
    // A file whose first bytes are not of the kind its type names is refused, not decoded as
    // another kind.
    if (bytes.size() < kind.signatureLength ||
        std::memcmp(bytes.data(), kind.signature, kind.signatureLength) != 0)
        throw EngineError(std::string("Not a ") + kind.name + " file");
    int width = 0, height = 0, channels = 0;
    // stbi_info reads only the header, so the size is known before any pixel memory is allocated.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels))
        throw EngineError(std::string("The ") + kind.name +
                          " file cannot be decoded: " + stbi_failure_reason());
    // The product is taken in 64 bits at 4 bytes a pixel: 30000 x 30000 gives 3,600,000,000 bytes,
    // more than an int holds, compared whole against the budget.
    if (std::int64_t(width) * height * 4 > kMaxPictureBytes)
        throw EngineError("Picture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large to decode");
    StbPixels rgba;
    rgba.data =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!rgba.data)
        throw EngineError(std::string("The ") + kind.name +
                          " file cannot be decoded: " + stbi_failure_reason());
    Picture picture(width, height);
    if (picture.isNull())
        throw EngineError("Not enough memory for " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
    const unsigned char* in = rgba.data;
    for (int y = 0; y < height; ++y) {
        Pixel* row = picture.row(y);
        for (int x = 0; x < width; ++x, in += 4)
            row[x] = (Pixel(in[3]) << 24) | (Pixel(in[0]) << 16) | (Pixel(in[1]) << 8) | in[2];
    }
    // A photo taken with the camera turned is stored sideways; its EXIF data says how to turn
    // it upright.
    const int orientation = pictureExifOrientation(bytes.data(), bytes.size());
    return uprightPicture(std::move(picture), orientation);
}

} // namespace

Picture decodePagePicture(ReadableFile& file, const std::string& type)
{
    if (const StbKind* kind = stbKindOf(type))
        return decodeWithStb(file, *kind);
    // Any other type, an empty one included, goes to the engine's bitmap reader under the same
    // byte budget.
    return decodeBitmap(file, nullptr, kMaxPictureBytes);
}

Picture PagePictures::decode(PieceRole role, int index)
{
    return decodePicturePiece(m_reader, role, index, [&](ReadableFile& piece) {
        return decodePagePicture(piece, m_reader.pieceType(role, index));
    });
}

void PagePictures::give(int scene, Picture picture)
{
    m_givenScene = scene;
    m_given = std::move(picture);
}

int PagePictures::orientation(int scene)
{
    if (!m_reader.has(PieceRole::ScenePicture, scene))
        return 1;
    try {
        // EXIF data stands at the head of the file.
        std::vector<unsigned char> head(256 * 1024);
        // Only the first 256 KiB are asked for, and head shrinks to the count readAt returns, so a
        // shorter piece is searched only as far as it goes.
        head.resize(m_reader.openPiece(PieceRole::ScenePicture, scene)
                        ->readAt(0, head.data(), head.size()));
        return pictureExifOrientation(head.data(), head.size());
    } catch (const EngineError&) {
        return 1;
    }
}

Picture PagePictures::scenePicture(int scene, Size)
{
    // A given picture is used once: resetting m_givenScene makes the next call for the same scene
    // decode the piece.
    if (scene == m_givenScene && !m_given.isNull()) {
        m_givenScene = -1;
        return std::move(m_given);
    }
    if (!m_reader.has(PieceRole::ScenePicture, scene))
        throw missingScenePicture(m_reader, scene, "The page");
    return decode(PieceRole::ScenePicture, scene);
}

Picture PagePictures::splashPicture(Size)
{
    return decode(PieceRole::Splash, 0);
}

Picture PagePictures::backgroundPicture(Size)
{
    return decode(PieceRole::Background, 0);
}

} // namespace gf
