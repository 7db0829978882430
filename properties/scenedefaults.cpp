#include "properties/scenedefaults.h"

#include "project/inistore.h"
#include "project/projectkeys.h"

namespace gf
{

using namespace gf::ini;

namespace
{

struct Setting {
    SceneKey key;
    const char* whenAbsent;
};

// The eighteen settings in the order they are copied, with the value a missing key reads as.
const Setting kSettings[] = {
    {SceneKey::Size, "3"},
    {SceneKey::SceneDuration, "3"},
    {SceneKey::Sound, ""},
    {SceneKey::ShowCaption, "1"},
    {SceneKey::CaptionShadow, "1"},
    {SceneKey::Caption, ""},
    {SceneKey::CaptionFontName, "Arial"},
    {SceneKey::CaptionFontSize, "12"},
    {SceneKey::FontColor, "16777215"},
    {SceneKey::FfsBold, "0"},
    {SceneKey::FfsItalic, "0"},
    {SceneKey::FfsUnderline, "0"},
    {SceneKey::FfsStrikeOut, "0"},
    {SceneKey::CaptionPosition, "0"},
    {SceneKey::CaptionX, "10"},
    {SceneKey::CaptionY, "10"},
    {SceneKey::TransitionMode, "-1"},
    {SceneKey::TransitionStep, "4"},
};

// Copies one setting from (fromSection, fromKey) to (toSection, toKey) with its own type.
void copySetting(IniStore& store, const Setting& s, const QString& fromSection,
                 const QString& fromKey, const QString& toSection, const QString& toKey)
{
    const QString absent = QString::fromLatin1(s.whenAbsent);
    switch (info(s.key).type) {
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
    for (const Setting& s : kSettings)
        copySetting(store, s, section::Pictures, sceneKey(n, s.key), section::PicturesDefault,
                    defaultKey(s.key));
    batch.commit();
}

void applyDefaultToScene(IniStore& store, int n)
{
    IniBatch batch;
    for (const Setting& s : kSettings)
        copySetting(store, s, section::PicturesDefault, defaultKey(s.key), section::Pictures,
                    sceneKey(n, s.key));
    batch.commit();
}

void applySceneToAll(IniStore& store, int n, int count)
{
    IniBatch batch;
    for (int i = 0; i < count; ++i) {
        if (i == n)
            continue;
        for (const Setting& s : kSettings)
            copySetting(store, s, section::Pictures, sceneKey(n, s.key), section::Pictures,
                        sceneKey(i, s.key));
    }
    batch.commit();
}

} // namespace gf
