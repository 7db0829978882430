#pragma once

#include "project/inistore.h"
#include "project/projectkeys.h"

#include <QString>

// Scene key sets copied, deleted and moved one key at a time through the store's ordinary
// reads and writes: what the store's whole-set calls must leave in the file, byte for byte.
namespace gf::test::keybykey
{

inline void copySet(IniStore& store, const QString& from, const QString& to)
{
    using namespace gf::ini;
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

inline void deleteSet(IniStore& store, const QString& index)
{
    for (const gf::ini::SceneKeyInfo& k : gf::ini::kSceneKeys)
        store.deleteKey(gf::ini::section::Pictures, gf::ini::sceneKey(index, k.id));
}

// Scene `from` to position `to`: the moving set waits under "temp" while the others shift.
inline void moveScene(IniStore& store, int from, int to)
{
    IniBatch batch;
    const QString temp = QStringLiteral("temp");
    copySet(store, QString::number(from), temp);
    if (to < from) {
        for (int i = from; i >= to + 1; --i)
            copySet(store, QString::number(i - 1), QString::number(i));
    } else {
        for (int i = from; i <= to - 1; ++i)
            copySet(store, QString::number(i + 1), QString::number(i));
    }
    copySet(store, temp, QString::number(to));
    deleteSet(store, temp);
    batch.commit();
}

} // namespace gf::test::keybykey
