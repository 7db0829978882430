#pragma once

#include "engine/container.h"
#include "engine/error.h"
#include "engine/files.h"
#include "engine/picture.h"
#include "engine/profileini.h"
#include "engine/settingstexts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gf
{

struct ShowSetup;

// A built screen saver as every front end reads it (the Linux and the Windows player, the
// tool's --list and --extract and its preview check): the embedded project INI, every embedded
// file with its type, size and original name, the texts of its settings window, and what its
// show plays.
//
// A bare player (trailer 0, the tool's preview) carries no project: its front end hands it the
// working project file with useProjectFile(), and the pieces are then the files the project
// names, opened through the front end's FileOpener.
//
// Errors are gf::EngineError naming the file as the user knows it. Reading pieces is safe from
// two threads (a show's worker decodes pictures while the sound starts).
class ScreenSaverReader
{
public:
    // Reads the screen saver from the end of `file` (or of the stretch begin..begin+length of
    // it, the screen saver inside an installer). The file must outlive the reader.
    ScreenSaverReader(ReadableFile& file, std::string name, std::int64_t begin = 0,
                      std::int64_t length = -1);

    // The file's name as errors say it.
    const std::string& name() const { return m_name; }
    bool embedded() const { return m_container.hasProject(); }
    // Throws, naming the file, unless it carries a project (a player that has no preview mode).
    void requireProject() const;
    const Container& container() const { return m_container; }
    Container& container() { return m_container; }
    std::int32_t trailer() const { return m_container.trailer(); }

    // For a bare player: the settings are the project file's text (read by the front end from
    // `path`), and its pieces the files it names, opened with `opener` (which must outlive the
    // reader).
    void useProjectFile(const std::string& text, std::string path, FileOpener& opener);
    // Where the settings come from: the screen saver's own file, or the project file.
    const std::string& settingsFile() const { return m_settingsFile; }

    // The settings, parsed once.
    const ProfileIni& ini() const { return m_ini; }
    // The embedded INI as it is stored (empty for a bare player).
    const std::string& iniText() const { return m_iniText; }
    // The embedded files in file order (none for a bare player).
    const std::vector<EmbeddedPiece>& pieces() const { return m_pieces; }
    const EmbeddedPiece* find(PieceRole role, int index) const;

    // Whether the project has the piece: embedded, or, for a bare player, named by a path.
    bool has(PieceRole role, int index) const;
    // The path the project names for the piece; empty when it names none (a built screen saver
    // keeps no paths of its author's).
    std::string originalPath(PieceRole role, int index) const;
    // The piece's own file name: the last part of its path, or, for a scene picture of a built
    // screen saver, the name the build kept. Empty when neither is known.
    std::string originalName(PieceRole role, int index) const;
    // The extension recorded for an embedded piece (".jpg"), or that of the path the project
    // names for it.
    std::string pieceType(PieceRole role, int index) const;
    // "the picture of scene 3 (beach.jpg)", "the splash picture (a .png file)": how errors name
    // a piece. Scenes are numbered from 0 here, and counted from 1 as the tool shows them.
    std::string pieceLabel(PieceRole role, int index) const;

    // The piece's bytes; empty when the project has no such piece. Throws when it cannot be
    // read.
    std::string bytes(PieceRole role, int index);
    // The piece as a file of its own, read in place. Throws when the project has no such piece
    // or its file cannot be opened.
    std::unique_ptr<ReadableFile> openPiece(PieceRole role, int index);
    // Throws unless the embedded piece lies inside the screen saver.
    void checkPiece(const EmbeddedPiece& piece) const;
    // The file the screen saver is read from.
    ReadableFile& file() { return m_file; }

    // What the show plays: the settings, the scenes and which pictures there are.
    ShowSetup showSetup() const;
    // The music entries the project has a piece for, in list order (Music1, Music2, ...).
    std::vector<int> musicPieces() const;
    // Whether any scene has a sound of its own.
    bool hasSceneSounds() const;
    // The settings window's texts, with the read-me piece's text.
    SettingsTexts settingsTexts();

private:
    ReadableFile& m_file;
    std::string m_name;
    Container m_container;
    std::string m_settingsFile;
    std::string m_iniText;
    ProfileIni m_ini;
    std::vector<EmbeddedPiece> m_pieces;
    FileOpener* m_opener = nullptr;
    std::mutex m_read;
};

// A picture the screen saver holds, decoded by `decode` from the opened piece; null when it holds
// none. A piece that cannot be decoded throws gf::EngineError naming it as pieceLabel() does:
// "NAME: the picture of scene 3, PATH cannot be shown. WHY".
Picture decodePicturePiece(ScreenSaverReader& reader, PieceRole role, int index,
                           const std::function<Picture(ReadableFile& piece)>& decode);

// The error for a scene whose picture the file does not hold; `holder` names what the file is
// ("The screen saver", "The page").
EngineError missingScenePicture(const ScreenSaverReader& reader, int scene,
                                const std::string& holder);

// The last part of a path, after its last '/' or '\\'.
std::string fileNameOf(const std::string& path);

} // namespace gf
