/*
 * Converts one scene's settings between the project store, the engine's form and test output by
 * walking the scene schema's fields with forEachSceneField or sceneMembers. read() starts from a
 * fallback scene and overwrites each field from the [Pictures] key that sceneKey(n, id) names. It
 * picks the store's integer, bool or string reader by the field's C++ type, and write() mirrors
 * this. engineScene() copies field by field and turns each QString into a UTF-8 std::string.
 */
#include "project/scene.h"

#include "project/inistore.h"
#include "project/projectkeys.h"

#include <ostream>
#include <type_traits>

namespace gf
{

using namespace gf::ini;

namespace
{

// Picked for text fields, because the template below cannot deduce one T from QString and
// std::string; toStdString gives UTF-8.
void takeValue(std::string& to, const QString& from)
{
    to = from.toStdString();
}
template <typename T> void takeValue(T& to, const T& from)
{
    to = from;
}

template <std::size_t... I>
void takeFields(EngineScene& to, const Scene& from, std::index_sequence<I...>)
{
    constexpr auto engine = sceneMembers<std::string>();
    constexpr auto tool = sceneMembers<QString>();
    (takeValue(to.*std::get<I>(engine), from.*std::get<I>(tool)), ...);
}

} // namespace

EngineScene engineScene(const Scene& scene)
{
    EngineScene e;
    // One index per key row, so the fold copies every row's pair of members.
    takeFields(e, scene, std::make_index_sequence<kSceneKeys.size()>());
    return e;
}

Scene Scene::read(const IniStore& store, int n)
{
    return read(store, n, Scene());
}

Scene Scene::read(const IniStore& store, int n, const Scene& whenMissing)
{
    // Each reader gets the current field as its default, so a key missing from the store leaves
    // whenMissing's value.
    Scene s = whenMissing;
    forEachSceneField(s, [&](const SceneKeyInfo& row, auto& v) {
        using T = std::remove_reference_t<decltype(v)>;
        const QString key = sceneKey(n, row.id);
        if constexpr (std::is_same_v<T, int>)
            v = store.readInteger(section::Pictures, key, v);
        else if constexpr (std::is_same_v<T, bool>)
            v = store.readBool(section::Pictures, key, v);
        else
            v = store.readString(section::Pictures, key, v);
    });
    return s;
}

void Scene::write(IniStore& store, int n) const
{
    forEachSceneField(*this, [&](const SceneKeyInfo& row, const auto& v) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(v)>>;
        const QString key = sceneKey(n, row.id);
        if constexpr (std::is_same_v<T, int>)
            store.writeInteger(section::Pictures, key, v);
        else if constexpr (std::is_same_v<T, bool>)
            store.writeBool(section::Pictures, key, v);
        else
            store.writeString(section::Pictures, key, v);
    });
}

void PrintTo(const Scene& scene, std::ostream* os)
{
    *os << "{";
    const char* separator = "";
    // A row with an empty suffix is the path key, printed as "Path"; the separator is empty before
    // the first field, so no space leads.
    forEachSceneField(scene, [&](const SceneKeyInfo& row, const auto& v) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(v)>>;
        *os << separator << (*row.suffix ? row.suffix : "Path") << "=";
        if constexpr (std::is_same_v<T, QString>)
            *os << '"' << v.toStdString() << '"';
        else
            *os << v;
        separator = " ";
    });
    *os << "}";
}

} // namespace gf
