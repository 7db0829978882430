#include "project/scene.h"

#include "project/inistore.h"
#include "project/projectkeys.h"

#include <ostream>
#include <type_traits>

namespace gf
{

using namespace gf::ini;

Scene Scene::read(const IniStore& store, int n)
{
    return read(store, n, Scene());
}

Scene Scene::read(const IniStore& store, int n, const Scene& whenMissing)
{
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
