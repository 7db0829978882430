/*
 * Turns a project's settings text into the ShowSettings the player runs from. The IniStore
 * overload reads the file as it stands on disk and hands its text to the ProfileIni overload. That
 * overload reads the show options and each scene through the engine's readers and converts them to
 * Qt types such as fonts and colours. splashRect converts the engine's splash box into a Qt
 * rectangle.
 */
#include "player/showsettings.h"

#include "engine/profileini.h"
#include "engine/randomsource.h"
#include "engine/transitionstyles.h"
#include "platform/pictureadapter.h"
#include "platform/wholefile.h"
#include "project/colorref.h"
#include "project/inistore.h"
#include "project/musiclist.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "project/showoptionsstore.h"

#include <QFileInfo>
#include <algorithm>

namespace gf
{

using namespace gf::ini;

namespace
{

// The transition loop below counts styles by the engine's count, so the build fails unless the two
// counts are one.
static_assert(kShowStyleCount == kTransitionStyleCount, "one count of transition styles");

} // namespace

ShowSettings readShowSettings(const IniStore& ini)
{
    // A file that is not there reads as empty, as the store reads it.
    if (!QFileInfo::exists(ini.path()))
        return readShowSettings(ProfileIni());
    // Both branches end in the ProfileIni overload, so a file on disk and a profile given directly
    // are read by the same rules.
    return readShowSettings(ProfileIni(readWholeFile(ini.path()).toStdString()));
}

ShowSettings readShowSettings(const ProfileIni& ini)
{
    ShowSettings s;
    const ShowOptions o = readShowOptions(ini);
    // Makes one SceneSettings for each index from 0 to imageCount-1. An imageCount of zero or less
    // gives no scenes, which whyNothingToShow reports as nothing to show.
    for (int n = 0; n < o.imageCount; ++n) {
        SceneSettings c;
        c.index = n;
        const EngineScene scene = readScene(ini, n);
        c.size = scene.size;
        c.duration = sceneSeconds(scene.duration);
        c.showCaption = scene.showCaption;
        c.captionShadow = scene.captionShadow;
        c.caption = QString::fromStdString(scene.caption);
        QFont font(QString::fromStdString(scene.captionFontName));
        // Font sizes are clamped to 1..500, so 0 becomes 1 and 800 becomes 500. QFont does not
        // take a point size below 1.
        font.setPointSize(std::clamp(scene.captionFontSize, 1, 500));
        font.setBold(scene.bold);
        font.setItalic(scene.italic);
        font.setUnderline(scene.underline);
        font.setStrikeOut(scene.strikeOut);
        c.font = font;
        c.fontColor = colorFromColorRef(scene.fontColor);
        c.captionPosition = scene.captionPosition;
        c.captionX = scene.captionX;
        c.captionY = scene.captionY;
        c.transitionMode = scene.transitionMode;
        s.scenes.push_back(c);
    }
    s.random = o.random;
    s.clearOldImage = o.clearOldImage;
    s.speed = o.speed;
    // Style 0, the cut, is not offered in the tool's lists, so it is never drawn at random.
    for (int style = 1; style < kTransitionStyleCount; ++style) {
        // Each style whose flag is set joins the set in order. For example, flags set for styles
        // 0, 2 and 5 give the set {2, 5}.
        if (o.transitions[std::size_t(style)])
            s.transitionSet.push_back(style);
    }
    s.backgroundMode = o.backgroundMode;
    s.backgroundColor = colorFromColorRef(o.backgroundColor);
    s.backgroundImageMode = o.backgroundImageMode;
    s.exitOnMouseMove = o.exitOnMouseMove;
    s.exitOnMouseClick = o.exitOnMouseClick;
    s.exitOnKeyPress = o.exitOnKeyPress;
    // Only the value 1 means full screen; any other number leaves the splash at its own size.
    s.splash.fullScreen = o.splashFullScreen == 1;
    s.splash.seconds = o.splashSeconds;
    s.splash.fade = o.splashFade;
    s.music = musicPlaying(o);
    return s;
}

QRect splashRect(QSize picture, QSize screen, bool fullScreen)
{
    // Qt sizes become engine sizes, the engine's splashBox places the picture, and the box comes
    // back as a QRect.
    return toQRect(splashBox(toSize(picture), toSize(screen), fullScreen));
}

} // namespace gf
