#include "output/containerlayout.h"

#include "project/projectkeys.h"

namespace gf
{

PieceKeys pieceKeys(PieceRole role, int index)
{
    using namespace gf::ini;
    switch (role) {
    case PieceRole::SceneSound:
        return {section::Pictures, soundTypeKey(index), soundDiskSizeKey(index)};
    case PieceRole::ScenePicture:
        return {section::Pictures, sceneTypeKey(index), sceneDiskSizeKey(index)};
    case PieceRole::Splash:
        return {section::Splash, key::SplashScreenImageType, key::SplashDiskSize};
    case PieceRole::Background:
        return {section::Background, key::BackgroundImageType, key::BackgroundImageDiskSize};
    case PieceRole::Music:
        return {section::Musics, musicTypeKey(index), musicSizeKey(index)};
    case PieceRole::Readme:
        return {section::CustomizeSettingDlg, QString(), key::TxtFileDiskSize};
    case PieceRole::Banner:
        return {section::CustomizeSettingDlg, key::BannerFileType, key::BannerFileDiskSize};
    case PieceRole::PreviewPicture:
        return {section::CustomizePreviewDlg, key::PreviewImageType, key::PreviewImageDiskSize};
    }
    return {};
}

QString pieceRoleName(PieceRole role)
{
    switch (role) {
    case PieceRole::SceneSound:
        return QStringLiteral("scene sound");
    case PieceRole::ScenePicture:
        return QStringLiteral("scene picture");
    case PieceRole::Splash:
        return QStringLiteral("splash");
    case PieceRole::Background:
        return QStringLiteral("background");
    case PieceRole::Music:
        return QStringLiteral("music");
    case PieceRole::Readme:
        return QStringLiteral("readme");
    case PieceRole::Banner:
        return QStringLiteral("banner");
    case PieceRole::PreviewPicture:
        return QStringLiteral("preview picture");
    }
    return QString();
}

QString pieceLabel(PieceRole role, int index)
{
    QString label = pieceRoleName(role);
    if (role == PieceRole::ScenePicture || role == PieceRole::SceneSound ||
        role == PieceRole::Music)
        label += QLatin1Char(' ') + QString::number(index);
    return label;
}

namespace
{
int fileNameStart(const QString& path)
{
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}
} // namespace

QString fileExtension(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < fileNameStart(path))
        return QString();
    return path.mid(dot);
}

QString changeFileExtension(const QString& path, const QString& extension)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < fileNameStart(path))
        return path + extension;
    return path.left(dot) + extension;
}

} // namespace gf
