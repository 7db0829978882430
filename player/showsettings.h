#pragma once

#include "engine/schedule.h"
#include "engine/showoptions.h"
#include "project/colorref.h"
#include "project/musiclist.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace gf
{

class IniStore;
class ProfileIni;
class RandomSource;

// One scene as the screen saver shows it.
struct SceneSettings {
    int index = 0;
    int size = 3;     // 1 actual size, 2 stretched to the screen, 3 fitted keeping the ratio
    int duration = 3; // seconds on screen after the transition
    bool showCaption = true;
    bool captionShadow = true;
    QString caption;
    QFont font;
    QColor fontColor;
    int captionPosition = 0; // 0..5 the corners and middles, 6 at CaptionX/CaptionY percent
    int captionX = 10;
    int captionY = 10;
    int transitionMode = -1; // -2 none, -1 random from the set, else a style
};

// The splash picture before the first scene ([Splash]).
struct SplashSettings {
    bool fullScreen = false; // SplashFullScreen 1: as large as the screen, keeping its ratio
    int seconds = 3;         // SplashInterval, taken into 1..10
    bool fade = true;        // SplashFadeOut: fades in from the background and out again
};

// How the show plays the project's music list: the pieces are Music1..MusicCount of [Musics],
// found through the player's project.
using MusicSettings = MusicPlaying;

// Everything the show needs from the project, read once at start.
struct ShowSettings {
    std::vector<SceneSettings> scenes;
    bool random = true;             // [Picture] ShowImageRandomly
    bool clearOldImage = false;     // [Picture] ClearOldImage
    int speed = 2;                  // [Transition] TransitionStep, 1 slowest to 10 fastest
    std::vector<int> transitionSet; // the styles random transitions are drawn from
    int backgroundMode = 1;         // 1 colour, 2 picture
    QColor backgroundColor;
    int backgroundImageMode = 1; // 1 tiled, 2 stretched
    bool exitOnMouseMove = true;
    bool exitOnMouseClick = true;
    bool exitOnKeyPress = true;
    SplashSettings splash;
    MusicSettings music;
};

// The show's settings from the project text as the engine's profile reader parsed it.
ShowSettings readShowSettings(const ProfileIni& ini);
// The same from the project file a store names (the file as it stands on disk).
ShowSettings readShowSettings(const IniStore& ini);


// The schedule (stepForSpeed, transitionStyleFor, showOrder, splashOpacity, captionPixels) is
// the engine's.

// Where the splash picture goes on a screen: fitted into the whole screen keeping its ratio, or
// at its own size in the middle (made smaller, keeping its ratio, when it would not fit).
QRect splashRect(QSize picture, QSize screen, bool fullScreen);

} // namespace gf
