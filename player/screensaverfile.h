#pragma once

#include "engine/container.h"
#include "engine/profileini.h"
#include "player/posixfiles.h"

#include <memory>
#include <string>
#include <vector>

namespace gf
{

// The project a player shows and where its media lie: embedded in the player's own file
// (trailer 1), or, for the tool's preview (trailer 0), the working project file and the files
// its paths name. Errors are gf::EngineError with the texts the user reads.
class ScreenSaverFile
{
public:
    // Reads the player's own file from its end. Throws when it is damaged, or, with trailer 0,
    // when there is no working project file.
    ScreenSaverFile(const std::string& ownFile, const std::string& workingProjectFile);
    ~ScreenSaverFile();
    ScreenSaverFile(const ScreenSaverFile&) = delete;
    ScreenSaverFile& operator=(const ScreenSaverFile&) = delete;

    bool embedded() const { return m_container->hasProject(); }
    const std::string& path() const { return m_path; }
    // The settings, read once: the embedded INI, or the working project file.
    const ProfileIni& ini() const { return m_ini; }
    // Where the settings came from: the screen saver's own file, or the working project file.
    const std::string& settingsFile() const { return m_settingsFile; }
    Container& container() { return *m_container; }
    ReadableFile& file() { return m_file; }
    const std::vector<EmbeddedPiece>& pieces() const { return m_pieces; }

    // Whether the project has this piece (a scene's picture, a splash, music N, ...).
    bool has(PieceRole role, int index) const;
    // The path the project names for the piece (the original file's, also when it is
    // embedded); empty when it names none.
    std::string originalPath(PieceRole role, int index) const;
    // The extension recorded for an embedded piece (".jpg"), or that of the path the project
    // names for it.
    std::string pieceType(PieceRole role, int index) const;
    // The piece's bytes as a file of its own, read in place. Throws when the project has no
    // such piece or its file cannot be opened.
    std::unique_ptr<ReadableFile> openPiece(PieceRole role, int index);
    // A file holding the piece, for the players of sound and music: the path itself, or the
    // piece copied out of the player's file into a private folder (kept until this object
    // goes). Empty when there is none.
    std::string mediaFile(PieceRole role, int index);

private:
    const EmbeddedPiece* findPiece(PieceRole role, int index) const;

    std::string m_path;
    PosixFile m_file;
    std::unique_ptr<Container> m_container;
    std::string m_settingsFile;
    ProfileIni m_ini;
    std::vector<EmbeddedPiece> m_pieces;
    PrivateFolder m_private;
};

// The last part of a path, after its last '/' or '\\'.
std::string fileNameOf(const std::string& path);

} // namespace gf
