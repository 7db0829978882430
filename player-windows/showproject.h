#pragma once

#include "engine/container.h"
#include "engine/profileini.h"
#include "engine/show.h"

#include <mutex>
#include <string>
#include <vector>

namespace gf
{

// The project a built screen saver carries, read from the end of its own file as every player
// reads it: the embedded INI and where each embedded file lies. Safe to read pieces from two
// threads (the show's worker decodes pictures while the sound starts).
class ShowProject
{
public:
    // Throws gf::EngineError naming the file (by `name`) when it is damaged or carries no
    // project.
    ShowProject(ReadableFile& file, std::string name);

    const std::string& name() const { return m_name; }
    const ProfileIni& ini() const { return m_ini; }
    const std::vector<EmbeddedPiece>& pieces() const { return m_pieces; }

    bool has(PieceRole role, int index) const { return find(role, index) != nullptr; }
    const EmbeddedPiece* find(PieceRole role, int index) const;
    // The bytes of a piece; empty when the project has no such piece.
    std::string bytes(PieceRole role, int index);
    // "the picture of scene 3 (a .jpg file)", "the splash picture (a .png file)": how errors
    // name a picture. Scenes are numbered from 0, as the project and the show number them.
    std::string pictureLabel(PieceRole role, int index) const;

    // What the show plays: the global settings, the scenes and which pictures there are.
    ShowSetup showSetup() const;
    // The embedded music pieces in list order ([Musics] Music1, Music2, ...).
    std::vector<int> musicPieces() const;

private:
    std::string m_name;
    Container m_container;
    ProfileIni m_ini;
    std::vector<EmbeddedPiece> m_pieces;
    std::mutex m_read;
};

// The texts and pictures of the settings dialog ([CustomizeSettingDlg]), with the tool's
// defaults for missing keys.
struct AboutScreenSaver {
    std::string name;
    std::string author;
    std::string company;
    std::string website;
    std::string bannerLink; // empty when the banner opens nothing
    std::string readme;     // the read-me text, UTF-8, lines ending in CR LF
};
AboutScreenSaver readAboutScreenSaver(ShowProject& project);

} // namespace gf
