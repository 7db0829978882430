/*
 * Builds scene key names and reads a project's scenes from its ini. It walks the settings table so
 * that each field is read with the reader for its type.
 */
#include "engine/sceneschema.h"

#include "engine/profileini.h"

namespace gf
{

std::string sceneKeyName(int n, SceneKey k)
{
    return kSceneKeyPrefix + std::to_string(n) + sceneKeyInfo(k).suffix;
}

std::string sceneFileNameKey(int n)
{
    return kSceneKeyPrefix + std::to_string(n) + "Name";
}

std::string keptSceneFileName(const ProfileIni& ini, int n)
{
    std::string name = ini.readString(kScenesSection, sceneFileNameKey(n), "");
    // Both separators count: "a/b\\c.jpg" keeps only "c.jpg".
    const std::size_t folder = name.find_last_of("/\\");
    if (folder != std::string::npos)
        name.erase(0, folder + 1);
    return name;
}

EngineScene readScene(const ProfileIni& ini, int n)
{
    EngineScene scene;
    forEachSceneField(scene, [&](const SceneKeyInfo& row, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        const std::string key = sceneKeyName(n, row.id);
        // The field still holds its new-scene value, so that value is what a missing key falls
        // back to.
        if constexpr (std::is_same_v<T, int>)
            field = ini.readInteger(kScenesSection, key, field);
        else if constexpr (std::is_same_v<T, bool>)
            field = ini.readBool(kScenesSection, key, field);
        else
            field = ini.readString(kScenesSection, key, field);
    });
    return scene;
}

} // namespace gf
