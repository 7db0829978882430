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

// The keys of a scene: "File" + N + suffix in [Pictures], in the order a new scene writes them.
// They always move together. Adding a scene setting is one row of kSceneKeys, one value here and
// one field of BasicScene with its place in sceneMembers(); everything that reads, writes,
// copies or defaults scene keys walks the table.
enum class SceneKey {
    Path,
    Size,
    SceneDuration,
    Sound,
    ShowCaption,
    CaptionShadow,
    Caption,
    CaptionFontName,
    CaptionFontSize,
    FontColor,
    FfsBold,
    FfsItalic,
    FfsUnderline,
    FfsStrikeOut,
    CaptionPosition,
    CaptionX,
    CaptionY,
    TransitionMode,
    TransitionStep,
};

enum class SceneValueType { String, Integer, Bool };

// One scene key. The three value columns mean different things on purpose: the windows that
// copy settings have always read a missing key differently from a new scene.
struct SceneKeyInfo {
    SceneKey id;
    const char* suffix; // "" for the path, "Size", "SceneDuration", ...
    SceneValueType type;
    // What a new scene gets when [PicturesDefault] lacks the key; also what reading a scene
    // gives for a missing key.
    const char* newScene;
    // What copying a scene's key set (moving scenes) writes for a missing key.
    const char* whenCopied;
    // What Save as Default, Apply Default and Apply to All read a missing key as.
    const char* whenDefaultsAbsent;
    // Whether Save as Default, Apply Default and Apply to All copy the key.
    bool copiedByDefaults;
};

inline constexpr std::array<SceneKeyInfo, 19> kSceneKeys = {{
    // id, suffix, type, new scene, copy, defaults' absent, copied by the defaults
    {SceneKey::Path, "", SceneValueType::String, "", "", "", false},
    {SceneKey::Size, "Size", SceneValueType::Integer, "3", "3", "3", true},
    {SceneKey::SceneDuration, "SceneDuration", SceneValueType::Integer, "3", "3", "3", true},
    {SceneKey::Sound, "Sound", SceneValueType::String, "", "", "", true},
    {SceneKey::ShowCaption, "ShowCaption", SceneValueType::Bool, "1", "1", "1", true},
    {SceneKey::CaptionShadow, "CaptionShadow", SceneValueType::Bool, "1", "1", "1", true},
    {SceneKey::Caption, "Caption", SceneValueType::String, "", "", "", true},
    {SceneKey::CaptionFontName, "CaptionFontName", SceneValueType::String, "Arial", "Arial",
     "Arial", true},
    {SceneKey::CaptionFontSize, "CaptionFontSize", SceneValueType::Integer, "12", "12", "12", true},
    {SceneKey::FontColor, "FontColor", SceneValueType::Integer, "16777215", "16777215", "16777215",
     true},
    {SceneKey::FfsBold, "FfsBold", SceneValueType::Bool, "0", "0", "0", true},
    {SceneKey::FfsItalic, "FfsItalic", SceneValueType::Bool, "0", "0", "0", true},
    {SceneKey::FfsUnderline, "FfsUnderline", SceneValueType::Bool, "0", "0", "0", true},
    {SceneKey::FfsStrikeOut, "FfsStrikeOut", SceneValueType::Bool, "0", "0", "0", true},
    {SceneKey::CaptionPosition, "CaptionPosition", SceneValueType::Integer, "0", "2", "0", true},
    {SceneKey::CaptionX, "CaptionX", SceneValueType::Integer, "10", "10", "10", true},
    {SceneKey::CaptionY, "CaptionY", SceneValueType::Integer, "10", "10", "10", true},
    {SceneKey::TransitionMode, "TransitionMode", SceneValueType::Integer, "-1", "1", "-1", true},
    {SceneKey::TransitionStep, "TransitionStep", SceneValueType::Integer, "2", "4", "4", true},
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
// (EngineScene), QString in the tool. A scene built by default holds the new-scene values.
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

    BasicScene();
    bool operator==(const BasicScene& other) const;
    bool operator!=(const BasicScene& other) const { return !(*this == other); }
};

// The fields of BasicScene in the order of kSceneKeys.
template <typename Str> constexpr auto sceneMembers()
{
    using S = BasicScene<Str>;
    return std::make_tuple(&S::path, &S::size, &S::duration, &S::sound, &S::showCaption,
                           &S::captionShadow, &S::caption, &S::captionFontName, &S::captionFontSize,
                           &S::fontColor, &S::bold, &S::italic, &S::underline, &S::strikeOut,
                           &S::captionPosition, &S::captionX, &S::captionY, &S::transitionMode,
                           &S::transitionStep);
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
// Scene n of a project; a missing key reads as its new-scene value.
EngineScene readScene(const ProfileIni& ini, int n);

} // namespace gf
