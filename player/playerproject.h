#pragma once

#include "engine/profileini.h"
#include "output/containerreader.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace gf
{

// The project a player shows and where its media lie: embedded in the player's own file
// (trailer 1), or, for the tool's preview (trailer 0), the working project file and the files
// its paths name.
class PlayerProject
{
public:
    // Reads the player's own file from its end. Throws gf::Error when it is damaged, or, with
    // trailer 0, when there is no working project file.
    PlayerProject(const QString& ownFile, const QString& workingProjectFile);
    ~PlayerProject();
    PlayerProject(const PlayerProject&) = delete;
    PlayerProject& operator=(const PlayerProject&) = delete;

    bool embedded() const { return m_reader.hasProject(); }
    // The settings, read once through the engine's profile reader: the embedded INI, or the
    // working project file.
    const ProfileIni& ini() const { return m_ini; }
    // Where the settings came from: the screen saver's own file, or the working project file.
    const QString& settingsFile() const { return m_settingsFile; }
    // A string setting in the tool's text type.
    QString readText(const QString& section, const QString& key,
                     const QString& whenMissing = QString()) const;
    const ContainerReader& reader() const { return m_reader; }
    ContainerReader& reader() { return m_reader; }
    const std::vector<ContainerPiece>& pieces() const { return m_pieces; }

    // Whether the project has this piece (a scene's picture, a splash, music N, ...).
    bool has(PieceRole role, int index) const;
    // Decodes a picture of the project by its extension. Throws gf::Error when it is missing
    // or cannot be decoded.
    QImage loadPicture(PieceRole role, int index);
    // Where a picture can be decoded from, for a decoder on another thread: the path, whether
    // it is a private copy to remove once decoded (with removeCopy()), and how the error of a
    // picture that cannot be shown names it. Throws gf::Error when the project has no such
    // piece.
    struct PictureSource {
        QString path;
        bool copy = false;
        QString what;      // "picture of scene 3", "splash", ...
        QString container; // the screen saver's file, for the error
    };
    PictureSource pictureSource(PieceRole role, int index);
    // Decodes a picture from its source, reduced where the decoder does that cheaply when a box
    // is given (the picture still covers it). Safe on any thread. Throws gf::Error naming it.
    static QImage decode(const PictureSource& source, QSize box = QSize());
    static void removeCopy(const PictureSource& source);

    // A file holding the piece, for players of sound and music: the path itself, or the piece
    // copied out of the player's file into a private folder (kept until the project closes).
    QString mediaFile(PieceRole role, int index);

private:
    const ContainerPiece* findPiece(PieceRole role, int index) const;
    QString pathInProject(PieceRole role, int index) const;
    QString extract(const ContainerPiece& piece);

    ContainerReader m_reader;
    QTemporaryDir m_private;
    QString m_settingsFile;
    ProfileIni m_ini;
    std::vector<ContainerPiece> m_pieces;
};

} // namespace gf
