/*
 * Gives the player one way to reach a project's settings and media, whether they are embedded in
 * its own file or named by the working project file. The constructor picks the source and reads
 * the INI once. Embedded pieces are then found by role and index in m_pieces; otherwise by the
 * path the INI names. Pictures are copied into a private temporary folder only to be decoded and
 * are removed right after, while media files stay copied. pictureSource(), decode() and
 * removeCopy() split loadPicture() so decoding can run apart from the object.
 */
#include "player/playerproject.h"

#include "codecs/pictureloader.h"
#include "platform/error.h"
#include "platform/wholefile.h"
#include "project/projectkeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gf
{

using namespace gf::ini;

PlayerProject::PlayerProject(const QString& ownFile, const QString& workingProjectFile)
    : m_reader(ownFile), m_private(QDir::tempPath() + QStringLiteral("/glimmerfold-player-XXXXXX"))
{
    // Without an embedded project the private folder is never used, because every path comes from
    // the working project's INI.
    if (!m_reader.hasProject()) {
        if (!QFileInfo(workingProjectFile).isFile())
            throw Error(QStringLiteral("Cannot open file %1: this preview player shows the "
                                       "project open in Glimmerfold, and there is none.")
                            .arg(workingProjectFile));
        m_settingsFile = workingProjectFile;
        m_ini = ProfileIni(readWholeFile(workingProjectFile).toStdString());
        return;
    }
    // Checked only on this path, since extract() writes each embedded piece into this folder.
    if (!m_private.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                        .arg(QDir::tempPath(), m_private.errorString()));
    m_settingsFile = m_reader.path();
    m_ini = ProfileIni(m_reader.iniText().toStdString());
    m_pieces = m_reader.locatePieces(m_ini);
}

PlayerProject::~PlayerProject() = default;

QString PlayerProject::readText(const QString& section, const QString& key,
                                const QString& whenMissing) const
{
    return QString::fromStdString(
        m_ini.readString(section.toStdString(), key.toStdString(), whenMissing.toStdString()));
}

const ContainerPiece* PlayerProject::findPiece(PieceRole role, int index) const
{
    // Linear search: the first piece with this role and index is returned.
    for (const ContainerPiece& p : m_pieces) {
        if (p.role == role && p.index == index)
            return &p;
    }
    return nullptr;
}

QString PlayerProject::pathInProject(PieceRole role, int index) const
{
    switch (role) {
    case PieceRole::ScenePicture:
        return readText(section::Pictures, sceneKey(index, SceneKey::Path));
    case PieceRole::SceneSound:
        return readText(section::Pictures, sceneKey(index, SceneKey::Sound));
    case PieceRole::Splash:
        return readText(section::Splash, key::SplashScreenImage);
    case PieceRole::Background:
        return readText(section::Background, key::BackgroundImage);
    case PieceRole::Music:
        return readText(section::Musics, musicKey(index));
    case PieceRole::Readme:
        return readText(section::Readme, key::ReadmeFile);
    case PieceRole::Banner:
        return readText(section::CustomizeSettingDlg, key::BannerFile);
    case PieceRole::PreviewPicture:
        return readText(section::CustomizePreviewDlg, key::PreviewImage);
    }
    // Reached only by a role value outside the cases above.
    return QString();
}

bool PlayerProject::has(PieceRole role, int index) const
{
    if (embedded())
        return findPiece(role, index) != nullptr;
    // Here a piece counts as present when the INI names a path; whether that file exists is not
    // checked.
    return !pathInProject(role, index).isEmpty();
}

QString PlayerProject::extract(const ContainerPiece& piece)
{
    const QString path = m_private.filePath(pieceFileName(piece));
    // A copy already there is reused. loadPicture() removes its copies, so a picture decoded twice
    // is copied out twice.
    if (!QFileInfo::exists(path))
        m_reader.copyOut(piece.offset, piece.size, path);
    return path;
}

PlayerProject::PictureSource PlayerProject::pictureSource(PieceRole role, int index)
{
    PictureSource source;
    source.what = pieceLabel(role, index);
    if (!embedded()) {
        source.path = pathInProject(role, index);
        if (source.path.isEmpty())
            throw Error(
                QStringLiteral("The project names no file for the %1.").arg(pieceRoleName(role)));
        return source;
    }
    const ContainerPiece* piece = findPiece(role, index);
    if (!piece)
        throw Error(QStringLiteral("%1 holds no %2 %3.")
                        .arg(m_reader.path(), pieceRoleName(role))
                        .arg(index));
    source.path = extract(*piece);
    source.copy = true;
    source.container = m_reader.path();
    return source;
}

QImage PlayerProject::decode(const PictureSource& source, QSize box)
{
    try {
        // An invalid or empty box means decoding at full size.
        if (box.isValid() && !box.isEmpty())
            return gf::loadPictureForBox(source.path, box.width(), box.height(), nullptr);
        return gf::loadPicture(source.path);
    } catch (const Error& e) {
        // Errors about files the project names pass through unchanged; for a private copy the
        // message names the container and the piece instead of the temporary path.
        if (!source.copy)
            throw;
        throw Error(QStringLiteral("%1: the %2 cannot be shown. %3")
                        .arg(source.container, source.what, e.text()));
    }
}

void PlayerProject::removeCopy(const PictureSource& source)
{
    if (source.copy)
        QFile::remove(source.path);
}

QImage PlayerProject::loadPicture(PieceRole role, int index)
{
    // Pictures are decoded one at a time; the copy goes as soon as it is decoded.
    const PictureSource source = pictureSource(role, index);
    QImage image;
    try {
        // The copy is removed on both paths, before the image is returned or the error leaves.
        image = decode(source);
    } catch (...) {
        removeCopy(source);
        throw;
    }
    removeCopy(source);
    return image;
}

QString PlayerProject::mediaFile(PieceRole role, int index)
{
    if (!embedded())
        return pathInProject(role, index);
    const ContainerPiece* piece = findPiece(role, index);
    // An embedded project without this piece gives an empty path instead of throwing.
    return piece ? extract(*piece) : QString();
}

} // namespace gf
