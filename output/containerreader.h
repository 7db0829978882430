#pragma once

#include "output/containerlayout.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace gf
{

class IniStore;
class ProfileIni;

// One embedded file of a screen saver.
struct ContainerPiece {
    PieceRole role;
    int index;           // scene number from 0, music number from 1, otherwise 0
    QString type;        // the extension recorded for it (".jpg"); empty for the read-me text
    std::int64_t offset; // from the start of the file
    std::int64_t size;
};

// Reads a screen saver from its end, as the player does: the trailer, the embedded project INI
// and its length, and, given the parsed INI, where every embedded file lies. Every length is
// checked against the file before it is used, so a damaged or truncated file ends in a
// gf::Error that says what is wrong, never in a read outside the file. The reading is the
// engine's (gf::Container); this is its Qt form with the tool's paths, INI store and errors.
//
// The screen saver may be a stretch of a larger file (the one inside an installer): begin and
// length give that stretch.
class ContainerReader
{
public:
    // Opens the file and reads its trailer and, with trailer 1, the INI length.
    explicit ContainerReader(const QString& path, std::int64_t begin = 0, std::int64_t length = -1);
    ~ContainerReader();
    ContainerReader(const ContainerReader&) = delete;
    ContainerReader& operator=(const ContainerReader&) = delete;

    const QString& path() const { return m_path; }
    std::int32_t trailer() const;
    bool hasProject() const { return trailer() == kTrailerProject; }
    // The embedded project INI (trailer 1 only).
    std::int64_t iniOffset() const;
    std::int64_t iniLength() const;
    QByteArray iniText();

    // The embedded files in file order, located from the size keys of the embedded INI (opened
    // as `ini`). Throws when the sizes do not fit the file.
    std::vector<ContainerPiece> locatePieces(const IniStore& ini) const;
    std::vector<ContainerPiece> locatePieces(const ProfileIni& ini) const;
    // Where the player program ends: the first embedded byte, given the pieces.
    std::int64_t playerLength(const std::vector<ContainerPiece>& pieces) const;

    // Reads `size` bytes at `offset` (a small piece such as an INI).
    QByteArray read(std::int64_t offset, std::int64_t size);
    // Copies a stretch of the file into a new file at `destination`, through a buffer.
    void copyOut(std::int64_t offset, std::int64_t size, const QString& destination);

private:
    QString m_path;
    std::unique_ptr<ReadableFile> m_file;
    std::unique_ptr<Container> m_container;
};

// A self-installing executable read from its end: the setup INI in the K bytes before the last
// four, and the screen saver in the ScreenSaverSize bytes before the setup INI.
struct SelfInstallerLayout {
    std::int64_t iniOffset = 0;
    std::int64_t iniLength = 0;
    QByteArray iniText;
    std::int64_t screenSaverOffset = 0;
    std::int64_t screenSaverSize = 0;
};
// Reads the setup INI length and text; the screen saver's place needs ScreenSaverSize from the
// parsed INI, see placeScreenSaver(). Throws gf::Error for a damaged or truncated file.
SelfInstallerLayout readSelfInstaller(const QString& path);
void placeScreenSaver(SelfInstallerLayout& layout, const QString& path,
                      const QString& screenSaverSizeText);

// Whether a recorded type is a plain extension: a dot and 1 to kMaxExtensionLength ASCII
// letters or digits (".jpg", ".MP3", ".mid").
bool isPlainExtension(const QString& type);

// A file name for an extracted piece: "scene0-picture.jpg", "music2.mp3", "readme.txt", ...
// A recorded type that is no plain extension is left out ("music1"), so two pieces never
// share a name.
QString pieceFileName(const ContainerPiece& piece);

} // namespace gf
