/*
 * Copies a scene's settings between its per-scene keys in the Pictures section and the keys of the
 * PicturesDefault section, or onto other scenes. Only keys that the scene schema flags as copied
 * by defaults are copied, in schema order. Each public function opens one IniBatch before its
 * first write and commits it after the last, so a whole copy goes through together. copySetting
 * reads each key with the type its schema entry gives and falls back to that entry's absent text.
 */
#include "properties/scenedefaults.h"

#include "project/inistore.h"
#include "project/projectkeys.h"

namespace gf
{

using namespace gf::ini;

namespace
{

// Copies one setting (a key the defaults copy, see the scene schema) from (fromSection, fromKey) to
// (toSection, toKey) with its own type.
void copySetting(IniStore& store, const SceneKeyInfo& s, const QString& fromSection,
                 const QString& fromKey, const QString& toSection, const QString& toKey)
{
    // The fallback text is parsed for each type: an Integer entry of "15" reads 15, and a Bool
    // entry is true for any nonzero number, so "0" reads false.
    const QString absent = QString::fromLatin1(s.whenDefaultsAbsent);
    switch (s.type) {
    case ValueType::String:
        store.writeString(toSection, toKey, store.readString(fromSection, fromKey, absent));
        break;
    case ValueType::Integer:
        store.writeInteger(toSection, toKey,
                           store.readInteger(fromSection, fromKey, absent.toInt()));
        break;
    case ValueType::Bool:
        store.writeBool(toSection, toKey,
                        store.readBool(fromSection, fromKey, absent.toInt() != 0));
        break;
    }
}

} // namespace

void saveSceneAsDefault(IniStore& store, int n)
{
    IniBatch batch;
    for (const SceneKeyInfo& s : kSceneKeys) {
        if (s.copiedByDefaults)
            copySetting(store, s, section::Pictures, sceneKey(n, s.id), section::PicturesDefault,
                        defaultKey(s.id));
    }
    batch.commit();
}

void applyDefaultToScene(IniStore& store, int n)
{
    IniBatch batch;
    for (const SceneKeyInfo& s : kSceneKeys) {
        if (s.copiedByDefaults)
            copySetting(store, s, section::PicturesDefault, defaultKey(s.id), section::Pictures,
                        sceneKey(n, s.id));
    }
    batch.commit();
}

void applySceneToAll(IniStore& store, int n, int count)
{
    IniBatch batch;
    for (int i = 0; i < count; ++i) {
        // Scene n is skipped because copying it onto itself changes nothing; a count of 0, or 1
        // with n = 0, writes nothing.
        if (i == n)
            continue;
        for (const SceneKeyInfo& s : kSceneKeys) {
            if (s.copiedByDefaults)
                copySetting(store, s, section::Pictures, sceneKey(n, s.id), section::Pictures,
                            sceneKey(i, s.id));
        }
    }
    batch.commit();
}

} // namespace gf
