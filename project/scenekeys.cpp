#include "project/scenekeys.h"

#include "project/inistore.h"

namespace gf
{

using namespace gf::ini;

void writeNewSceneKeys(IniStore& store, int n, const QString& path)
{
    for (const SceneKeyInfo& k : kSceneKeys) {
        const QString key = sceneKey(n, k.id);
        if (k.id == SceneKey::Path) {
            store.writeString(section::Pictures, key, path);
            continue;
        }
        const QString def = defaultKey(k.id);
        const QString builtin = QLatin1String(k.newScene);
        switch (k.type) {
        case ValueType::String:
            store.writeString(section::Pictures, key,
                              store.readString(section::PicturesDefault, def, builtin));
            break;
        case ValueType::Integer:
            store.writeInteger(section::Pictures, key,
                               store.readInteger(section::PicturesDefault, def, builtin.toInt()));
            break;
        case ValueType::Bool:
            store.writeBool(section::Pictures, key,
                            store.readBool(section::PicturesDefault, def, builtin.toInt() != 0));
            break;
        }
    }
}

void copySceneKeys(IniStore& store, const QString& from, const QString& to)
{
    for (const SceneKeyInfo& k : kSceneKeys) {
        const QString src = sceneKey(from, k.id);
        const QString dst = sceneKey(to, k.id);
        const QString fallback = QLatin1String(k.whenCopied);
        switch (k.type) {
        case ValueType::String:
            store.writeString(section::Pictures, dst,
                              store.readString(section::Pictures, src, fallback));
            break;
        case ValueType::Integer:
            store.writeInteger(section::Pictures, dst,
                               store.readInteger(section::Pictures, src, fallback.toInt()));
            break;
        case ValueType::Bool:
            store.writeBool(section::Pictures, dst,
                            store.readBool(section::Pictures, src, fallback.toInt() != 0));
            break;
        }
    }
}

void copySceneKeys(IniStore& store, int from, int to)
{
    copySceneKeys(store, QString::number(from), QString::number(to));
}

void deleteSceneKeys(IniStore& store, const QString& index)
{
    for (const SceneKeyInfo& k : kSceneKeys)
        store.deleteKey(section::Pictures, sceneKey(index, k.id));
}

void deleteSceneKeys(IniStore& store, int n)
{
    deleteSceneKeys(store, QString::number(n));
}

} // namespace gf
