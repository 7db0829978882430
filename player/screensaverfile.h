#pragma once

#include "engine/screensaverreader.h"
#include "player/memorycopy.h"
#include "player/posixfiles.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace gf
{

// The Linux player's own file read by the engine's ScreenSaverReader, and the files it reaches
// on this system: for the tool's preview (trailer 0) the working project file and the files its
// paths name, and sound pieces in memory for the sound library, which plays files by path.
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

    // The name a sound or music piece goes by for the sound outputs: the embedded piece's name
    // ("music1.mp3"), or, in the preview, the path the project gives. Empty when there is none.
    std::string soundName(PieceRole role, int index) const;
    // A path that opens the sound of that name: an embedded piece is copied into memory
    // (never onto a disk; the last few copies are kept, older ones go), a preview's path is
    // itself. Throws gf::EngineError when the piece is damaged or cannot be copied.
    std::string playableFile(const std::string& name);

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
    std::deque<std::pair<std::string, std::unique_ptr<MemoryCopy>>> m_inMemory;
};

} // namespace gf
