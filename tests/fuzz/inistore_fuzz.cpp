// The store's reader with a round-trip oracle: whatever the file holds, every name it lists
// reads back, writing a key changes no byte the store did not write, and copying or deleting a
// whole scene key set leaves the bytes that doing it key by key leaves.
#include "project/inistore.h"
#include "project/scenekeys.h"
#include "tests/fuzz/fuzzsupport.h"
#include "tests/project/keybykey.h"

using namespace gf;

namespace
{

// The line end the store gives new lines: the first line's.
QByteArray usualEnd(const QByteArray& text)
{
    const qsizetype firstLf = text.indexOf('\n');
    return firstLf > 0 && text[firstLf - 1] != '\r' ? QByteArray("\n") : QByteArray("\r\n");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeInput(QStringLiteral("store.ini"), text);
    IniStore store(path);

    // Every listed name reads back.
    QString firstSection, firstKey;
    for (const QString& section : store.sections()) {
        if (!store.sectionExists(section))
            fuzz::fail("a listed section is not there", section.toUtf8());
        for (const QString& key : store.keys(section)) {
            if (!store.valueExists(section, key))
                fuzz::fail("a listed key cannot be read", key.toUtf8());
            store.readInteger(section, key, 0);
            store.readString(section, key);
            if (firstKey.isEmpty()) {
                firstSection = section;
                firstKey = key;
            }
        }
    }

    // A key in a new section: the old bytes stay a prefix, only a missing last line end added.
    const QString oracle = QStringLiteral("FuzzOracle");
    if (!store.sectionExists(oracle)) {
        store.writeString(oracle, QStringLiteral("k"), QStringLiteral("v"));
        const QByteArray eol = usualEnd(text);
        QByteArray expected = text;
        if (!text.isEmpty() && !text.endsWith('\n'))
            expected += eol;
        expected += "[FuzzOracle]" + eol + "k=v" + eol;
        const QByteArray after = fuzz::fileBytes(path);
        if (after != expected)
            fuzz::fail("writing a new key changed other bytes", after);
        if (store.readString(oracle, QStringLiteral("k")) != QStringLiteral("v"))
            fuzz::fail("the new key does not read back");
        fuzz::writeInput(QStringLiteral("store.ini"), text);
    }

    // Rewriting an existing key changes that one line only.
    if (!firstKey.isEmpty()) {
        IniStore again(path);
        again.writeString(firstSection, firstKey, QStringLiteral("w"));
        const QByteArray after = fuzz::fileBytes(path);
        const QList<QByteArray> before = text.split('\n');
        const QList<QByteArray> now = after.split('\n');
        if (before.size() != now.size())
            fuzz::fail("rewriting a key changed the number of lines", after);
        int changed = 0;
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (before[i] == now[i])
                continue;
            ++changed;
            if (!now[i].startsWith(firstKey.toUtf8().trimmed() + "=w"))
                fuzz::fail("rewriting a key changed another line", now[i]);
        }
        if (changed > 1)
            fuzz::fail("rewriting a key changed more than one line", after);
        if (again.readString(firstSection, firstKey) != QStringLiteral("w"))
            fuzz::fail("the rewritten key does not read back", firstKey.toUtf8());
    }

    // Moving scene 0 behind scene 2 and back, in one batch as the scene list does, with whole
    // sets and key by key.
    {
        const QString setsPath = fuzz::writeInput(QStringLiteral("sets.ini"), text);
        const QString keysPath = fuzz::writeInput(QStringLiteral("keys.ini"), text);
        IniStore sets(setsPath);
        IniStore keys(keysPath);
        const char* steps[][2] = {{"0", "temp"},     {"1", "0"},       {"2", "1"}, {"temp", "2"},
                                  {"temp", nullptr}, {"2", "temp"},    {"1", "2"}, {"0", "1"},
                                  {"temp", "0"},     {"temp", nullptr}};
        IniBatch batch;
        for (const auto& step : steps) {
            const QString from = QString::fromLatin1(step[0]);
            if (step[1]) {
                copySceneKeys(sets, from, QString::fromLatin1(step[1]));
                test::keybykey::copySet(keys, from, QString::fromLatin1(step[1]));
            } else {
                deleteSceneKeys(sets, from);
                test::keybykey::deleteSet(keys, from);
            }
        }
        batch.commit();
        if (fuzz::fileBytes(setsPath) != fuzz::fileBytes(keysPath))
            fuzz::fail("whole sets left other bytes than key by key", fuzz::fileBytes(setsPath));
    }
    return 0;
}
