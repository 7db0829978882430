#pragma once

#include "engine/sceneschema.h"
#include "engine/settingstexts.h"
#include "engine/showoptions.h"

#include <QString>
#include <array>

// The one place that spells the sections and keys of the working project file.
namespace gf::ini
{

namespace section
{
inline const QString Picture = QStringLiteral("Picture");
inline const QString Pictures = QString::fromLatin1(kScenesSection);
inline const QString PicturesDefault = QString::fromLatin1(kSceneDefaultsSection);
inline const QString Transition = QStringLiteral("Transition");
inline const QString Splash = QStringLiteral("Splash");
inline const QString Background = QStringLiteral("Background");
inline const QString Music = QStringLiteral("Music");
inline const QString Musics = QStringLiteral("Musics");
inline const QString ExitOption = QStringLiteral("ExitOption");
inline const QString CustomizeSettingDlg = QStringLiteral("CustomizeSettingDlg");
inline const QString CustomizePreviewDlg = QStringLiteral("CustomizePreviewDlg");
inline const QString Readme = QStringLiteral("Readme");
inline const QString Identify = QStringLiteral("Identify");
inline const QString Setup = QStringLiteral("Setup");
// Runs.ini
inline const QString RunTime = QStringLiteral("RunTime");
inline const QString Tip = QStringLiteral("Tip");
} // namespace section

namespace key
{
// [Picture]
inline const QString ImageCount = QStringLiteral("ImageCount");
inline const QString ShowImageRandomly = QStringLiteral("ShowImageRandomly");
inline const QString ClearOldImage = QStringLiteral("ClearOldImage");
inline const QString Monitors = QStringLiteral("Monitors");
// [Transition]
inline const QString TransitionStep = QStringLiteral("TransitionStep");
// [Splash]
inline const QString SplashScreenImage = QStringLiteral("SplashScreenImage");
inline const QString SplashFullScreen = QStringLiteral("SplashFullScreen");
inline const QString SplashInterval = QStringLiteral("SplashInterval");
inline const QString SplashFadeOut = QStringLiteral("SplashFadeOut");
inline const QString SplashScreenImageType = QStringLiteral("SplashScreenImageType");
inline const QString SplashDiskSize = QStringLiteral("SplashDiskSize");
// [Background]
inline const QString BackgroundMod = QStringLiteral("BackgroundMod");
inline const QString BackgroundColor = QStringLiteral("BackgroundColor");
inline const QString BackgroundImage = QStringLiteral("BackgroundImage");
inline const QString BackgroundImageMode = QStringLiteral("BackgroundImageMode");
inline const QString BackgroundImageType = QStringLiteral("BackgroundImageType");
inline const QString BackgroundImageDiskSize = QStringLiteral("BackgroundImageDiskSize");
// [Music]
inline const QString MusicCount = QStringLiteral("MusicCount");
inline const QString PlayMusicOrder = QStringLiteral("PlayMusicOrder");
inline const QString PlayMusicLoop = QStringLiteral("PlayMusicLoop");
inline const QString PlayMusicInterval = QStringLiteral("PlayMusicInterval");
// [ExitOption]
inline const QString ExitOnMouseMove = QStringLiteral("ExitOnMouseMove");
inline const QString ExitOnMouseClick = QStringLiteral("ExitOnMouseClick");
inline const QString ExitOnKeyPress = QStringLiteral("ExitOnKeyPress");
// [CustomizeSettingDlg]
inline const QString ScreensaverName = QStringLiteral("ScreensaverName");
inline const QString BannerFile = QStringLiteral("BannerFile");
inline const QString BannerLink = QStringLiteral("BannerLink");
inline const QString UsingBannerLink = QStringLiteral("UsingBannerLink");
inline const QString Author = QStringLiteral("Author");
inline const QString Company = QStringLiteral("Company");
inline const QString website = QStringLiteral("website");
inline const QString TxtFileDiskSize = QStringLiteral("TxtFileDiskSize");
inline const QString BannerFileType = QStringLiteral("BannerFileType");
inline const QString BannerFileDiskSize = QStringLiteral("BannerFileDiskSize");
// [CustomizePreviewDlg]
inline const QString PreviewImage = QStringLiteral("PreviewImage");
inline const QString PreviewLink = QStringLiteral("PreviewLink");
inline const QString PreviewImageType = QStringLiteral("PreviewImageType");
inline const QString PreviewImageDiskSize = QStringLiteral("PreviewImageDiskSize");
// [Readme]
inline const QString ReadmeFile = QStringLiteral("ReadmeFile");
// [Identify]
inline const QString Id = QStringLiteral("Id");
// [Setup] of a self-installing executable's setup INI
inline const QString ScreenSaverSize = QStringLiteral("ScreenSaverSize");
inline const QString InstallMessage = QStringLiteral("InstallMessage");
inline const QString InstallTitle = QStringLiteral("InstallTitle");
// Runs.ini
inline const QString Times = QStringLiteral("Times");
inline const QString ShowAtStart = QStringLiteral("ShowAtStart");
} // namespace key

// More scenes or music entries than this means a damaged project, not a large one.
inline constexpr int kMaxEntries = kMaxShowEntries;

// Defaults of keys whose default is the implementer's choice: the engine's, which every player
// reads too.
inline const QString DefaultScreensaverName = QString::fromLatin1(kDefaultScreensaverName);
inline const QString DefaultAuthor = QString::fromLatin1(kDefaultAuthor);
inline const QString DefaultCompany = QString::fromLatin1(kDefaultCompany);
inline const QString DefaultBannerLink = QString::fromLatin1(kDefaultBannerLink);
inline const QString DefaultWebsite = QString::fromLatin1(kDefaultWebsite);
inline const QString DefaultPreviewLink = QString::fromLatin1(kDefaultPreviewLink);

// The twenty-one keys of a scene, "File" + N + suffix in [Pictures]: the engine's scene schema.
using SceneKey = gf::SceneKey;
using ValueType = gf::SceneValueType;
using SceneKeyInfo = gf::SceneKeyInfo;
using gf::kSceneKeys;

inline const SceneKeyInfo& info(SceneKey k)
{
    return sceneKeyInfo(k);
}

// What every key of a scene starts with.
inline const QString SceneKeyPrefix = QString::fromLatin1(kSceneKeyPrefix);

// "File" + index + suffix; index is a scene number or the literal "temp" used while a scene
// is being moved.
inline QString sceneKey(const QString& index, SceneKey k)
{
    return SceneKeyPrefix + index + QLatin1String(info(k).suffix);
}
inline QString sceneKey(int n, SceneKey k)
{
    return sceneKey(QString::number(n), k);
}
// "Default" + suffix in [PicturesDefault]; not defined for the path.
inline QString defaultKey(SceneKey k)
{
    return QLatin1String(kSceneDefaultPrefix) + QLatin1String(info(k).suffix);
}
// "Music" + n in [Musics], n from 1.
inline QString musicKey(int n)
{
    return QStringLiteral("Music") + QString::number(n);
}

// Keys that only the copy of the project inside a built screen saver holds: the type
// (extension) and byte length of every embedded file. Scenes count from 0, music from 1.
inline QString sceneTypeKey(int n)
{
    return QStringLiteral("File") + QString::number(n) + QStringLiteral("Type");
}
inline QString sceneDiskSizeKey(int n)
{
    return QStringLiteral("File") + QString::number(n) + QStringLiteral("DiskSize");
}
inline QString soundTypeKey(int n)
{
    return QStringLiteral("FileSound") + QString::number(n) + QStringLiteral("Type");
}
inline QString soundDiskSizeKey(int n)
{
    return QStringLiteral("FileSound") + QString::number(n) + QStringLiteral("DiskSize");
}
inline QString musicTypeKey(int n)
{
    return musicKey(n) + QStringLiteral("Type");
}
// The suffix is "Size", not "DiskSize".
inline QString musicSizeKey(int n)
{
    return musicKey(n) + QStringLiteral("Size");
}

} // namespace gf::ini
