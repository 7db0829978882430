#pragma once

#include "engine/sceneschema.h"

#include <array>
#include <climits>
#include <iterator>
#include <string>

namespace gf
{

class ProfileIni;

// More scenes or music entries than this means a damaged project, not a large one.
inline constexpr int kMaxShowEntries = 100000;
// The longest pause between two pieces of music, in seconds.
inline constexpr int kMaxMusicPause = 3600;

// The global settings of a show, each filled by its row of kShowOptionRows (the defaults and
// bounds live there only). The transition set is a family of its own: keys "1".."127" of
// [Transition], each a bool read as kTransitionSetRow says.
struct ShowOptions {
    int imageCount = 0;         // [Picture] ImageCount
    bool random = false;        // [Picture] ShowImageRandomly
    bool clearOldImage = false; // [Picture] ClearOldImage
    int monitors = 0;           // [Picture] Monitors: what the monitors show (MonitorChoice)
    int speed = 0;              // [Transition] TransitionStep, 1 slowest to 10 fastest
    bool exitOnMouseMove = false;
    bool exitOnMouseClick = false;
    bool exitOnKeyPress = false;
    std::string splashImage;  // [Splash] SplashScreenImage
    int splashFullScreen = 0; // [Splash] SplashFullScreen: 1 as large as the screen
    int splashSeconds = 0;    // [Splash] SplashInterval
    bool splashFade = false;  // [Splash] SplashFadeOut
    int backgroundMode = 0;   // [Background] BackgroundMod: 1 colour, 2 picture
    int backgroundColor = 0;  // [Background] BackgroundColor, a colour reference
    std::string backgroundImage;
    int backgroundImageMode = 0; // [Background] BackgroundImageMode: 1 tiled, 2 stretched
    int musicCount = 0;          // [Music] MusicCount
    int musicOrder = 0;          // [Music] PlayMusicOrder: 2 shuffled, else in list order
    bool musicLoop = false;      // [Music] PlayMusicLoop
    int musicPause = 0;          // [Music] PlayMusicInterval, seconds
    // transitions[s]: style s is drawn for random transitions. Style 0, the cut, is never.
    std::array<bool, 128> transitions{};

    ShowOptions(); // every setting at its default
};

namespace detail
{
constexpr bool sameText(const char* a, const char* b)
{
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}
// Plain decimal, as sceneNumber() reads it.
constexpr bool isNumber(const char* t)
{
    if (*t == '-')
        ++t;
    if (!*t)
        return false;
    for (; *t; ++t) {
        if (*t < '0' || *t > '9')
            return false;
    }
    return true;
}
} // namespace detail

// One global setting of a project: its section and key, its type, the value a missing key
// reads as, the range a read value is taken into, and the field of ShowOptions it fills (one
// of the three, by the field's type).
struct ShowOptionInfo {
    const char* section;
    const char* key;
    SceneValueType type;
    const char* def;
    int least = INT_MIN;
    int most = INT_MAX;
    int ShowOptions::*integer = nullptr;
    bool ShowOptions::*flag = nullptr;
    std::string ShowOptions::*text = nullptr;

    constexpr ShowOptionInfo(const char* section, const char* key, SceneValueType type,
                             int ShowOptions::*field, const char* def, int least = INT_MIN,
                             int most = INT_MAX)
        : section(section), key(key), type(type), def(def), least(least), most(most), integer(field)
    {
    }
    constexpr ShowOptionInfo(const char* section, const char* key, SceneValueType type,
                             bool ShowOptions::*field, const char* def)
        : section(section), key(key), type(type), def(def), flag(field)
    {
    }
    constexpr ShowOptionInfo(const char* section, const char* key, SceneValueType type,
                             std::string ShowOptions::*field, const char* def)
        : section(section), key(key), type(type), def(def), text(field)
    {
    }
    // A row of a family of keys that fills no field of its own (the transition set).
    constexpr ShowOptionInfo(const char* section, const char* key, SceneValueType type,
                             const char* def)
        : section(section), key(key), type(type), def(def)
    {
    }

    // Whether the row's field is of the row's type, and its default reads as that type within
    // the row's range.
    constexpr bool fitsItsField() const
    {
        switch (type) {
        case SceneValueType::Integer:
            return integer && !flag && !text && detail::isNumber(def) &&
                   least <= sceneNumber(def) && sceneNumber(def) <= most;
        case SceneValueType::Bool:
            return flag && !integer && !text &&
                   (detail::sameText(def, "0") || detail::sameText(def, "1"));
        case SceneValueType::String:
            return text && !integer && !flag;
        }
        return false;
    }
    // Whether this row and `other` fill the same field or read the same key.
    constexpr bool clashesWith(const ShowOptionInfo& other) const
    {
        return (integer && integer == other.integer) || (flag && flag == other.flag) ||
               (text && text == other.text) ||
               (detail::sameText(section, other.section) && detail::sameText(key, other.key));
    }
};

// The global settings, one row each: section, key, type, the field it fills, the value a
// missing key reads as, and the range a read value is taken into. Adding a setting is one row
// here and its field in ShowOptions; reading, writing, the defaults and the tool's dialogs
// follow from the row. In each section the rows stand in the order the options dialog writes
// them, which is where a key that the file lacks is added.
inline constexpr ShowOptionInfo kShowOptionRows[] = {
    {"Picture", "ImageCount", SceneValueType::Integer, &ShowOptions::imageCount, "0", 0,
     kMaxShowEntries},
    {"Picture", "ShowImageRandomly", SceneValueType::Bool, &ShowOptions::random, "1"},
    {"Picture", "ClearOldImage", SceneValueType::Bool, &ShowOptions::clearOldImage, "0"},
    {"Picture", "Monitors", SceneValueType::Integer, &ShowOptions::monitors, "0", 0, 3},
    {"Transition", "TransitionStep", SceneValueType::Integer, &ShowOptions::speed, "2"},
    {"ExitOption", "ExitOnMouseMove", SceneValueType::Bool, &ShowOptions::exitOnMouseMove, "1"},
    {"ExitOption", "ExitOnMouseClick", SceneValueType::Bool, &ShowOptions::exitOnMouseClick, "1"},
    {"ExitOption", "ExitOnKeyPress", SceneValueType::Bool, &ShowOptions::exitOnKeyPress, "1"},
    {"Splash", "SplashScreenImage", SceneValueType::String, &ShowOptions::splashImage, ""},
    {"Splash", "SplashFullScreen", SceneValueType::Integer, &ShowOptions::splashFullScreen, "0"},
    {"Splash", "SplashInterval", SceneValueType::Integer, &ShowOptions::splashSeconds, "3", 1, 10},
    {"Splash", "SplashFadeOut", SceneValueType::Bool, &ShowOptions::splashFade, "1"},
    {"Background", "BackgroundImageMode", SceneValueType::Integer,
     &ShowOptions::backgroundImageMode, "1"},
    {"Background", "BackgroundMod", SceneValueType::Integer, &ShowOptions::backgroundMode, "1"},
    {"Background", "BackgroundColor", SceneValueType::Integer, &ShowOptions::backgroundColor, "0"},
    {"Background", "BackgroundImage", SceneValueType::String, &ShowOptions::backgroundImage, ""},
    {"Music", "MusicCount", SceneValueType::Integer, &ShowOptions::musicCount, "0", 0,
     kMaxShowEntries},
    {"Music", "PlayMusicOrder", SceneValueType::Integer, &ShowOptions::musicOrder, "1"},
    {"Music", "PlayMusicLoop", SceneValueType::Bool, &ShowOptions::musicLoop, "1"},
    {"Music", "PlayMusicInterval", SceneValueType::Integer, &ShowOptions::musicPause, "3", 0,
     kMaxMusicPause},
};
// The transition set: keys "1".."127" of [Transition], each a bool, into ShowOptions::transitions.
inline constexpr ShowOptionInfo kTransitionSetRow{"Transition", "", SceneValueType::Bool, "1"};

namespace detail
{
constexpr bool showOptionRowsHold()
{
    for (std::size_t i = 0; i < std::size(kShowOptionRows); ++i) {
        if (!kShowOptionRows[i].fitsItsField())
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (kShowOptionRows[i].clashesWith(kShowOptionRows[j]))
                return false;
        }
    }
    return true;
}
} // namespace detail
static_assert(detail::showOptionRowsHold(),
              "each global setting's row fills one field of its own, of the row's type, with a "
              "default of that type within the row's range, under a key of its own");

// A value read for a row, taken into the row's range.
inline int boundedOption(const ShowOptionInfo& row, int v)
{
    return v < row.least ? row.least : v > row.most ? row.most : v;
}

// Every setting with its row, in row order: visit(const ShowOptionInfo&, field&).
template <typename Options, typename Visit> void forEachShowOption(Options& options, Visit&& visit)
{
    for (const ShowOptionInfo& row : kShowOptionRows) {
        if (row.integer)
            visit(row, options.*row.integer);
        else if (row.flag)
            visit(row, options.*row.flag);
        else
            visit(row, options.*row.text);
    }
}

// The settings as `ini` holds them; `ini` reads like ProfileIni (readString, readInteger and
// readBool on a section, a key and a default, all std::string based). A missing or unreadable
// key gives the row's default.
template <typename Ini> ShowOptions readShowOptionsFrom(const Ini& ini)
{
    ShowOptions o;
    forEachShowOption(o, [&](const ShowOptionInfo& row, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int>)
            field = boundedOption(row, ini.readInteger(row.section, row.key, field));
        else if constexpr (std::is_same_v<T, bool>)
            field = ini.readBool(row.section, row.key, field);
        else
            field = ini.readString(row.section, row.key, field);
    });
    const bool on = sceneNumber(kTransitionSetRow.def) != 0;
    for (std::size_t style = 1; style < o.transitions.size(); ++style)
        o.transitions[style] = ini.readBool(kTransitionSetRow.section, std::to_string(style), on);
    return o;
}

ShowOptions readShowOptions(const ProfileIni& ini);

// The row of a setting, found by its key (for the writers of single keys).
const ShowOptionInfo& showOptionRow(const char* key);

} // namespace gf
