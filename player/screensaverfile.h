#pragma once

#include "engine/screensaverreader.h"
#include "player/posixfiles.h"

#include <memory>
#include <string>

namespace gf
{

// The Linux player's own file read by the engine's ScreenSaverReader, and the files it reaches
// on this system: for the tool's preview (trailer 0) the working project file and the files its
// paths name, and copies of sound pieces for the sound library, which plays files by path.
class ScreenSaverFile
{
public:
    // Reads the player's own file from its end. Throws gf::EngineError when it is damaged, or,
    // with trailer 0, when there is no working project file.
    ScreenSaverFile(const std::string& ownFile, const std::string& workingProjectFile);
    ScreenSaverFile(const ScreenSaverFile&) = delete;
    ScreenSaverFile& operator=(const ScreenSaverFile&) = delete;

    ScreenSaverReader& reader() { return m_reader; }
    const ScreenSaverReader& reader() const { return m_reader; }

    // A file holding the piece, for the players of sound and music: the path itself, or the
    // piece copied out of the player's file into a private folder (kept until this object
    // goes). Empty when there is none.
    std::string mediaFile(PieceRole role, int index);

private:
    // Opens the files a preview's project names.
    struct PathOpener : FileOpener {
        std::unique_ptr<ReadableFile> open(const std::string& path) override
        {
            return std::make_unique<PosixFile>(path);
        }
    };

    PosixFile m_file;
    ScreenSaverReader m_reader;
    PathOpener m_opener;
    PrivateFolder m_private;
};

} // namespace gf
