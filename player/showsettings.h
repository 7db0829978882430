#pragma once

#include "project/colorref.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <vector>

namespace gf
{

class IniStore;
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
};

ShowSettings readShowSettings(const IniStore& ini);

// The percent a transition advances per frame for a speed of 1 (slowest) to 10 (fastest);
// speeds outside that range are taken as the nearest end.
int stepForSpeed(int speed);

// The style of a scene's transition: -2 gives the cut (style 0), -1 a style drawn from the set
// (the cut when the set is empty), a style number itself, anything else the cut.
int transitionStyleFor(int transitionMode, const std::vector<int>& set, RandomSource& random);

// The order of one round of scenes: 0..count-1, or shuffled.
std::vector<int> showOrder(int count, bool shuffled, RandomSource& random);

// Where a custom caption lies: CaptionX and CaptionY are percent of the screen.
int captionPixels(int percent, int extent);

} // namespace gf
