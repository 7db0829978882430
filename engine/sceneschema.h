#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace gf
{

class ProfileIni;

enum class SceneValueType { String, Integer, Bool };

// The settings of a scene, one row each: its name, the suffix of its key "File" + N + suffix in
// [Pictures], its type, its field in BasicScene, and three values for a missing key: what a new
// scene gets (and what reading a scene gives), what copying a scene's key set writes (moving
// scenes), and what Save as Default, Apply Default and Apply to All read. The last column says
// whether those three copy it. The three values differ on purpose in places: the windows that
// copy settings have always read a missing key differently from a new scene.
//
// The rows stand in the order a new scene writes its keys; they always move together. Adding a
// scene setting is one row here and its field in BasicScene: the key names, the table, the
// typed scene's reading, writing and copying, the defaults and the players all follow from
// the row, and the static_asserts below hold the field to its row's type.
#define GF_SCENE_SETTINGS(ROW)                                                                     \
    ROW(Path, "", String, path, "", "", "", false)                                                 \
    ROW(Size, "Size", Integer, size, "3", "3", "3", true)                                          \
    ROW(SceneDuration, "SceneDuration", Integer, duration, "3", "3", "3", true)                    \
    ROW(Sound, "Sound", String, sound, "", "", "", true)                                           \
    ROW(ShowCaption, "ShowCaption", Bool, showCaption, "1", "1", "1", true)                        \
    ROW(CaptionShadow, "CaptionShadow", Bool, captionShadow, "1", "1", "1", true)                  \
    ROW(Caption, "Caption", String, caption, "", "", "", true)                                     \
    ROW(CaptionFontName, "CaptionFontName", String, captionFontName, "Arial", "Arial", "Arial",    \
        true)                                                                                      \
    ROW(CaptionFontSize, "CaptionFontSize", Integer, captionFontSize, "12", "12", "12", true)      \
    ROW(FontColor, "FontColor", Integer, fontColor, "16777215", "16777215", "16777215", true)      \
    ROW(FfsBold, "FfsBold", Bool, bold, "0", "0", "0", true)                                       \
    ROW(FfsItalic, "FfsItalic", Bool, italic, "0", "0", "0", true)                                 \
    ROW(FfsUnderline, "FfsUnderline", Bool, underline, "0", "0", "0", true)                        \
    ROW(FfsStrikeOut, "FfsStrikeOut", Bool, strikeOut, "0", "0", "0", true)                        \
    ROW(CaptionPosition, "CaptionPosition", Integer, captionPosition, "0", "2", "0", true)         \
    ROW(CaptionX, "CaptionX", Integer, captionX, "10", "10", "10", true)                           \
    ROW(CaptionY, "CaptionY", Integer, captionY, "10", "10", "10", true)                           \
    ROW(TransitionMode, "TransitionMode", Integer, transitionMode, "-1", "1", "-1", true)          \
    ROW(TransitionStep, "TransitionStep", Integer, transitionStep, "2", "4", "4", true)            \
    ROW(Motion, "Motion", Integer, motion, "0", "0", "0", true)                                    \
    ROW(MotionAmount, "MotionAmount", Integer, motionAmount, "15", "15", "15", true)               \
    ROW(Backdrop, "Backdrop", Bool, backdrop, "0", "0", "0", true)                                 \
    ROW(CaptionOutline, "CaptionOutline", Bool, captionOutline, "0", "0", "0", true)               \
    ROW(CaptionBand, "CaptionBand", Bool, captionBand, "0", "0", "0", true)

// A scene setting by its name, in row order.
enum class SceneKey {
#define GF_SCENE_KEY_NAME(name, ...) name,
    GF_SCENE_SETTINGS(GF_SCENE_KEY_NAME)
#undef GF_SCENE_KEY_NAME
};

// One row of the table as data.
struct SceneKeyInfo {
    SceneKey id;
    const char* suffix; // "" for the path, "Size", "SceneDuration", ...
    SceneValueType type;
    const char* newScene;           // a new scene's value; what reading a missing key gives
    const char* whenCopied;         // what copying a key set writes for a missing key
    const char* whenDefaultsAbsent; // what the defaults and Apply to All read a missing key as
    bool copiedByDefaults;          // whether the defaults and Apply to All copy the key
};

#define GF_SCENE_KEY_COUNT(...) +1
inline constexpr std::size_t kSceneKeyCount = 0 GF_SCENE_SETTINGS(GF_SCENE_KEY_COUNT);
#undef GF_SCENE_KEY_COUNT

inline constexpr std::array<SceneKeyInfo, kSceneKeyCount> kSceneKeys = {{
// clang-format off
#define GF_SCENE_KEY_ROW(name, suffix, type, field, newScene, whenCopied, whenDefaultsAbsent,      \
                         copied)                                                                   \
    {SceneKey::name, suffix, SceneValueType::type, newScene, whenCopied, whenDefaultsAbsent,        \
     copied},
    // clang-format on
    GF_SCENE_SETTINGS(GF_SCENE_KEY_ROW)
#undef GF_SCENE_KEY_ROW
}};

inline constexpr const SceneKeyInfo& sceneKeyInfo(SceneKey k)
{
    return kSceneKeys[static_cast<std::size_t>(k)];
}

// What every key of a scene starts with, and the key set's section.
inline constexpr char kSceneKeyPrefix[] = "File";
inline constexpr char kScenesSection[] = "Pictures";
// The section of the project's scene defaults: "Default" + suffix.
inline constexpr char kSceneDefaultsSection[] = "PicturesDefault";
inline constexpr char kSceneDefaultPrefix[] = "Default";

// A column's value as a number (the table's numbers are plain decimal).
constexpr int sceneNumber(const char* text)
{
    bool negative = *text == '-';
    if (negative)
        ++text;
    int v = 0;
    for (; *text; ++text)
        v = v * 10 + (*text - '0');
    return negative ? -v : v;
}

// One scene's settings, typed, with the string type of its user: std::string in the engine
// (EngineScene), Qt's string type in the tool. A scene built by default holds the new-scene values.
template <typename Str> struct BasicScene {
    Str path;                   // File{N}: the picture
    int size = 0;               // File{N}Size: 1 original size, 2 stretched, 3 fitted keeping ratio
    int duration = 0;           // File{N}SceneDuration, seconds
    Str sound;                  // File{N}Sound: a sound played when the scene appears
    bool showCaption = false;   // File{N}ShowCaption
    bool captionShadow = false; // File{N}CaptionShadow
    Str caption;                // File{N}Caption
    Str captionFontName;        // File{N}CaptionFontName
    int captionFontSize = 0;    // File{N}CaptionFontSize, points
    int fontColor = 0;          // File{N}FontColor, a colour reference (0x00BBGGRR)
    bool bold = false;          // File{N}FfsBold
    bool italic = false;        // File{N}FfsItalic
    bool underline = false;     // File{N}FfsUnderline
    bool strikeOut = false;     // File{N}FfsStrikeOut
    int captionPosition = 0;    // File{N}CaptionPosition: 0..5 corners and middles, 6 at X/Y
    int captionX = 0;           // File{N}CaptionX, percent of the screen
    int captionY = 0;           // File{N}CaptionY, percent of the screen
    int transitionMode = 0;     // File{N}TransitionMode: a style, -1 random, -2 none
    int transitionStep = 0;     // File{N}TransitionStep
    int motion = 0;             // File{N}Motion: how the picture moves (engine/motion.h), 0 still
    int motionAmount = 0;       // File{N}MotionAmount, percent of the picture (5 to 30)
    bool backdrop = false;      // File{N}Backdrop: a picture that keeps its ratio (size 3) over a
                                // soft copy of itself instead of the show's background
    bool captionOutline = false; // File{N}CaptionOutline: a black outline around the letters
    bool captionBand = false;    // File{N}CaptionBand: a translucent dark band behind the text

    BasicScene();
    bool operator==(const BasicScene& other) const;
    bool operator!=(const BasicScene& other) const { return !(*this == other); }
};

// The fields of BasicScene in the order of kSceneKeys.
template <typename Str> constexpr auto sceneMembers()
{
    using S = BasicScene<Str>;
#define GF_SCENE_KEY_MEMBER(name, suffix, type, field, ...) std::make_tuple(&S::field),
    return std::tuple_cat(GF_SCENE_SETTINGS(GF_SCENE_KEY_MEMBER) std::tuple<>());
#undef GF_SCENE_KEY_MEMBER
}

namespace detail
{

template <typename Str, typename Member> constexpr bool fitsType(SceneValueType type)
{
    using T = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<BasicScene<Str>&>().*
                                                                std::declval<Member>())>>;
    switch (type) {
    case SceneValueType::String:
        return std::is_same_v<T, Str>;
    case SceneValueType::Integer:
        return std::is_same_v<T, int>;
    case SceneValueType::Bool:
        return std::is_same_v<T, bool>;
    }
    return false;
}

template <typename Str, std::size_t... I> constexpr bool membersFitRows(std::index_sequence<I...>)
{
    using Members = decltype(sceneMembers<Str>());
    return ((kSceneKeys[I].id == SceneKey(I) &&
             fitsType<Str, std::tuple_element_t<I, Members>>(kSceneKeys[I].type)) &&
            ...);
}

template <typename Scene, typename Visit, std::size_t... I>
void visitFields(Scene& scene, Visit& visit, std::index_sequence<I...>)
{
    using Str = decltype(scene.path);
    constexpr auto members = sceneMembers<std::remove_cv_t<Str>>();
    (visit(kSceneKeys[I], scene.*std::get<I>(members)), ...);
}

} // namespace detail

// Every field with its row, in key-set order: visit(const SceneKeyInfo&, field&).
template <typename Str, typename Visit>
void forEachSceneField(BasicScene<Str>& scene, Visit&& visit)
{
    detail::visitFields(scene, visit, std::make_index_sequence<kSceneKeys.size()>());
}
template <typename Str, typename Visit>
void forEachSceneField(const BasicScene<Str>& scene, Visit&& visit)
{
    detail::visitFields(scene, visit, std::make_index_sequence<kSceneKeys.size()>());
}

template <typename Str> BasicScene<Str>::BasicScene()
{
    static_assert(std::tuple_size_v<decltype(sceneMembers<Str>())> == kSceneKeys.size(),
                  "every scene key has one field");
    static_assert(detail::membersFitRows<Str>(std::make_index_sequence<kSceneKeys.size()>()),
                  "the fields follow the rows, each of its row's type");
    forEachSceneField(*this, [](const SceneKeyInfo& row, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int>)
            field = sceneNumber(row.newScene);
        else if constexpr (std::is_same_v<T, bool>)
            field = sceneNumber(row.newScene) != 0;
        else
            field = T(row.newScene);
    });
}

template <typename Str> bool BasicScene<Str>::operator==(const BasicScene& other) const
{
    bool same = true;
    constexpr auto members = sceneMembers<Str>();
    std::apply([&](auto... m) { same = ((this->*m == other.*m) && ...); }, members);
    return same;
}

// The engine's scene: the players' view of a scene's settings.
using EngineScene = BasicScene<std::string>;

// "File" + index + suffix.
std::string sceneKeyName(int n, SceneKey k);
// The key under which a built screen saver keeps the name of scene n's picture file, without
// its folders ("File{n}Name"): the build leaves the path out, and a player names a picture it
// cannot show by it.
std::string sceneFileNameKey(int n);
// That name as a built screen saver's project keeps it, without any folders; empty when it
// keeps none (built before it did).
std::string keptSceneFileName(const ProfileIni& ini, int n);
// Scene n of a project; a missing key reads as its new-scene value.
EngineScene readScene(const ProfileIni& ini, int n);

} // namespace gf
