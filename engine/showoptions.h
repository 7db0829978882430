#pragma once

#include "engine/sceneschema.h"

#include <array>
#include <climits>
#include <string>
#include <tuple>

namespace gf
{

class ProfileIni;

// One global setting of a project: its section and key, its type, the value a missing key
// reads as, and the range a read value is taken into.
struct ShowOptionInfo {
    const char* section;
    const char* key;
    SceneValueType type;
    const char* def;
    int least = INT_MIN;
    int most = INT_MAX;
};

// More scenes or music entries than this means a damaged project, not a large one.
inline constexpr int kMaxShowEntries = 100000;
// The longest pause between two pieces of music, in seconds.
inline constexpr int kMaxMusicPause = 3600;

// The global settings of a show, each from its row of kShowOptionRows (the defaults and bounds
// live there only). The transition set is a family of its own: keys "1".."127" of
// [Transition], each a bool read as kTransitionSetRow says.
struct ShowOptions {
    int imageCount = 0;         // [Picture] ImageCount
    bool random = false;        // [Picture] ShowImageRandomly
    bool clearOldImage = false; // [Picture] ClearOldImage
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

// In each section the rows stand in the order the options dialog writes them, which is where a
// key that the file lacks is added.
inline constexpr std::array<ShowOptionInfo, 19> kShowOptionRows = {{
    {"Picture", "ImageCount", SceneValueType::Integer, "0", 0, kMaxShowEntries},
    {"Picture", "ShowImageRandomly", SceneValueType::Bool, "1"},
    {"Picture", "ClearOldImage", SceneValueType::Bool, "0"},
    {"Transition", "TransitionStep", SceneValueType::Integer, "2"},
    {"ExitOption", "ExitOnMouseMove", SceneValueType::Bool, "1"},
    {"ExitOption", "ExitOnMouseClick", SceneValueType::Bool, "1"},
    {"ExitOption", "ExitOnKeyPress", SceneValueType::Bool, "1"},
    {"Splash", "SplashScreenImage", SceneValueType::String, ""},
    {"Splash", "SplashFullScreen", SceneValueType::Integer, "0"},
    {"Splash", "SplashInterval", SceneValueType::Integer, "3", 1, 10},
    {"Splash", "SplashFadeOut", SceneValueType::Bool, "1"},
    {"Background", "BackgroundImageMode", SceneValueType::Integer, "1"},
    {"Background", "BackgroundMod", SceneValueType::Integer, "1"},
    {"Background", "BackgroundColor", SceneValueType::Integer, "0"},
    {"Background", "BackgroundImage", SceneValueType::String, ""},
    {"Music", "MusicCount", SceneValueType::Integer, "0", 0, kMaxShowEntries},
    {"Music", "PlayMusicOrder", SceneValueType::Integer, "1"},
    {"Music", "PlayMusicLoop", SceneValueType::Bool, "1"},
    {"Music", "PlayMusicInterval", SceneValueType::Integer, "3", 0, kMaxMusicPause},
}};
inline constexpr ShowOptionInfo kTransitionSetRow = {"Transition", "", SceneValueType::Bool, "1"};

constexpr auto showOptionMembers()
{
    using O = ShowOptions;
    return std::make_tuple(&O::imageCount, &O::random, &O::clearOldImage, &O::speed,
                           &O::exitOnMouseMove, &O::exitOnMouseClick, &O::exitOnKeyPress,
                           &O::splashImage, &O::splashFullScreen, &O::splashSeconds, &O::splashFade,
                           &O::backgroundImageMode, &O::backgroundMode, &O::backgroundColor,
                           &O::backgroundImage, &O::musicCount, &O::musicOrder, &O::musicLoop,
                           &O::musicPause);
}

// A value read for a row, taken into the row's range.
inline int boundedOption(const ShowOptionInfo& row, int v)
{
    return v < row.least ? row.least : v > row.most ? row.most : v;
}

// Every setting with its row: visit(const ShowOptionInfo&, field&).
template <typename Options, typename Visit> void forEachShowOption(Options& options, Visit&& visit)
{
    constexpr auto members = showOptionMembers();
    static_assert(std::tuple_size_v<decltype(members)> == kShowOptionRows.size(),
                  "every global setting has one row");
    std::size_t i = 0;
    std::apply([&](auto... m) { (visit(kShowOptionRows[i++], options.*m), ...); }, members);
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
