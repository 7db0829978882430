/*
 * Writes, copies and deletes a scene's whole key set in [Pictures], driven by the kSceneKeys rows.
 * A new scene takes each key from its [PicturesDefault] counterpart and falls back to the row's
 * built-in text. Copying and deleting go through one IniKeyGroup built from the same rows, so the
 * store handles the prefix, suffixes and types. The integer overloads only format the index.
 */
#include "project/scenekeys.h"

#include "project/inistore.h"

namespace gf
{

using namespace gf::ini;

void writeNewSceneKeys(IniStore& store, int n, const QString& path)
{
    for (const SceneKeyInfo& k : kSceneKeys) {
        const QString key = sceneKey(n, k.id);
        // The path always comes from the caller, never from the defaults section.
        if (k.id == SceneKey::Path) {
            store.writeString(section::Pictures, key, path);
            continue;
        }
        const QString def = defaultKey(k.id);
        // The built-in value is text: integers parse it with toInt, and bools treat any nonzero
        // integer as true.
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

namespace
{

IniValueType storeType(ValueType type)
{
    switch (type) {
    case ValueType::Integer:
        return IniValueType::Integer;
    case ValueType::Bool:
        return IniValueType::Bool;
    case ValueType::String:
        // String leaves the switch so that every enumerator reaches a return.
        break;
    }
    return IniValueType::String;
}

// The scene key set as a group of the store: "File" + index + suffix, each key with the value
// a copy writes when it is missing.
const IniKeyGroup& sceneKeyGroup()
{
    // Built once, on the first call, from the key rows; later calls share it.
    static const IniKeyGroup group = [] {
        std::vector<IniKeyGroup::Key> keys;
        for (const SceneKeyInfo& k : kSceneKeys)
            keys.push_back({k.suffix, storeType(k.type), k.whenCopied});
        return IniKeyGroup(SceneKeyPrefix, keys);
    }();
    return group;
}

} // namespace

void copySceneKeys(IniStore& store, const QString& from, const QString& to)
{
    store.copyKeyGroup(section::Pictures, sceneKeyGroup(), from, to);
}

void copySceneKeys(IniStore& store, int from, int to)
{
    copySceneKeys(store, QString::number(from), QString::number(to));
}

void deleteSceneKeys(IniStore& store, const QString& index)
{
    store.deleteKeyGroup(section::Pictures, sceneKeyGroup(), index);
}

void deleteSceneKeys(IniStore& store, int n)
{
    deleteSceneKeys(store, QString::number(n));
}

} // namespace gf
