/*
 * Tests that Apply to All, Save as Default and Apply Default copy every scene setting between
 * scenes held in an INI store, while each target keeps its own picture path and the source stays
 * unchanged. Fixture scenes are built to differ from each other in all 23 settings. They also
 * differ from a default Scene and from the values a missing key reads as, which the fixture test
 * checks through differingSettings, so any setting an operation skipped shows as a mismatch. Each
 * test writes scenes with Scene::write, runs one operation and reads the scenes back with
 * Scene::read.
 */
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "properties/scenedefaults.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

#include <tuple>
#include <type_traits>

using namespace gf;
using namespace gf::ini;

namespace
{

// How many of the settings (all fields but the picture) differ between a and b.
int differingSettings(const Scene& a, const Scene& b)
{
    int count = 0;
    // sceneMembers yields a tuple whose first element belongs to the picture and is ignored here,
    // followed by one member pointer per setting. The fold adds 1 for each pointer whose values
    // differ, so harbour against meadow gives 23.
    std::apply([&](auto /*path*/,
                   auto... settings) { count = (0 + ... + int(a.*settings != b.*settings)); },
               sceneMembers<QString>());
    return count;
}

// Two scenes unlike each other, and unlike what a missing key reads as, in every setting.
Scene harbourScene()
{
    Scene s;
    s.path = "/p/harbour.jpg";
    s.size = 1;
    s.duration = 17;
    s.sound = "/s/gulls.wav";
    s.showCaption = false;
    s.captionShadow = false;
    s.caption = "Harbour";
    s.captionFontName = "DejaVu Serif";
    s.captionFontSize = 31;
    s.fontColor = 0x123456;
    s.bold = true;
    s.italic = true;
    s.underline = true;
    s.strikeOut = true;
    s.captionPosition = 6;
    s.captionX = 37;
    s.captionY = 63;
    s.transitionMode = 77;
    s.transitionStep = 9;
    s.motion = 1;
    s.motionAmount = 25;
    s.backdrop = true;
    s.captionOutline = true;
    s.captionBand = true;
    return s;
}

// Every meadow scene has the same settings; i only changes the picture path, so several can be
// written and told apart.
Scene meadowScene(int i)
{
    Scene s;
    s.path = QStringLiteral("/p/meadow%1.jpg").arg(i);
    s.size = 2;
    s.duration = 5;
    s.sound = "/s/wind.wav";
    s.showCaption = true;
    s.captionShadow = true;
    s.caption = "Meadow";
    s.captionFontName = "Liberation Sans";
    s.captionFontSize = 14;
    s.fontColor = 0x00ff00;
    s.captionPosition = 3;
    s.captionX = 20;
    s.captionY = 80;
    s.transitionMode = 12;
    s.transitionStep = 3;
    s.motion = 5;
    s.motionAmount = 8;
    return s;
}

// What a missing key reads as for the defaults and Apply to All.
Scene absentDefaults()
{
    Scene s;
    // Each row's whenDefaultsAbsent text is turned into the field's type: ints through
    // sceneNumber, bools as that number being nonzero, and other types by constructing T from it.
    forEachSceneField(s, [](const SceneKeyInfo& row, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int>)
            field = sceneNumber(row.whenDefaultsAbsent);
        else if constexpr (std::is_same_v<T, bool>)
            field = sceneNumber(row.whenDefaultsAbsent) != 0;
        else
            field = T(row.whenDefaultsAbsent);
    });
    return s;
}

// Scene `like` with the picture of `picture`.
Scene withPicture(Scene like, const Scene& picture)
{
    like.path = picture.path;
    return like;
}

class SceneDefaultsTest : public gf::test::FoldersTest
{
protected:
    // The INI file sits in the fixture's temporary folder, so every test starts from an empty
    // store.
    IniStore store{dirs.path("w.ini")};

    // The lines of the file that belong to scene n, in order.
    QByteArrayList sceneLines(int n)
    {
        QByteArrayList lines;
        const QByteArray prefix = "File" + QByteArray::number(n);
        // A line belongs to scene n only when the character after "File" plus n is not a digit.
        // For n = 1, "File12Caption=..." is skipped because the character after "File1" is '2';
        // the size check keeps that index in range.
        for (const QByteArray& line : gf::test::readFile(store.path()).split('\n')) {
            if (line.startsWith(prefix) && line.size() > prefix.size() &&
                !QChar(line[prefix.size()]).isDigit())
                lines << line;
        }
        return lines;
    }
};

TEST_F(SceneDefaultsTest, ApplyToAllCopiesEverySettingAndLeavesTheSourceAlone)
{
    for (int i = 0; i < 5; ++i) {
        Scene s;
        s.path = QStringLiteral("/p/%1.jpg").arg(i);
        s.caption = QStringLiteral("scene %1").arg(i);
        s.duration = 10 + i;
        s.write(store, i);
    }
    Scene source = Scene::read(store, 2);
    source.caption = "Sunset";
    source.sound = "/s/waves.wav";
    source.transitionMode = 77;
    source.bold = true;
    source.write(store, 2);
    // A setting missing at the source is copied as its absent value.
    store.deleteKey(section::Pictures, "File2TransitionStep");
    // Captured after the key was deleted, so the comparison also checks that applying does not
    // write the missing key back.
    const QByteArrayList before = sceneLines(2);

    // The last argument matches the number of scenes written, 5 here.
    applySceneToAll(store, 2, 5);

    EXPECT_EQ(sceneLines(2), before);
    for (int i : {0, 1, 3, 4}) {
        Scene expected = source;
        expected.path = QStringLiteral("/p/%1.jpg").arg(i);
        // The deleted step reaches the targets as 4, the value a missing key reads as, not any
        // value the source never stored.
        expected.transitionStep = 4;
        EXPECT_EQ(Scene::read(store, i), expected) << i;
    }
}

TEST_F(SceneDefaultsTest, SavedDefaultsComeBackOnAnotherScene)
{
    Scene a;
    a.path = "/p/a.jpg";
    a.size = 1;
    a.caption = "Harbour";
    a.captionFontName = "DejaVu Serif";
    a.fontColor = 0x00ff00;
    a.captionPosition = 6;
    a.captionX = 40;
    a.write(store, 0);
    store.deleteKey(section::Pictures, "File0TransitionStep");
    Scene b;
    b.path = "/p/b.jpg";
    b.write(store, 1);

    saveSceneAsDefault(store, 0);
    // The step missing at scene 0 is saved as its absent value "4", and no bare Default key is
    // written.
    EXPECT_EQ(store.readString(section::PicturesDefault, "DefaultTransitionStep"), "4");
    EXPECT_FALSE(store.valueExists(section::PicturesDefault, "Default"));
    applyDefaultToScene(store, 1);
    Scene expected = a;
    expected.path = "/p/b.jpg";
    expected.transitionStep = 4;
    // Scene b takes every setting of a but keeps its own picture.
    EXPECT_EQ(Scene::read(store, 1), expected);
}

TEST_F(SceneDefaultsTest, ApplyingMissingDefaultsGivesTheBuiltInOnes)
{
    Scene odd;
    odd.path = "/p/a.jpg";
    odd.size = 1;
    odd.captionFontSize = 40;
    odd.captionPosition = 4;
    odd.write(store, 0);
    // With nothing saved under the defaults section every setting takes its absent value, which
    // matches a fresh Scene except for the transition step.
    applyDefaultToScene(store, 0);
    Scene expected;
    expected.path = "/p/a.jpg";
    expected.transitionStep = 4; // not a new scene's 2
    EXPECT_EQ(Scene::read(store, 0), expected);
    EXPECT_EQ(store.readString(section::Pictures, "File0Sound", "<none>"), "");
}

TEST(SceneDefaultsFixtures, TheTwoScenesDifferInEveryOneOfTheTwentyThreeSettings)
{
    // 24 keys: the picture path plus the 23 settings the fixtures vary.
    ASSERT_EQ(kSceneKeys.size(), 24u);
    EXPECT_EQ(differingSettings(harbourScene(), meadowScene(0)), 23);
    EXPECT_EQ(differingSettings(harbourScene(), absentDefaults()), 23);
    EXPECT_EQ(differingSettings(harbourScene(), Scene()), 23);
}

// Each operation is tried on targets that hold a value unlike the source's in every setting, so
// that a setting left out of the copy shows as a difference.
TEST_F(SceneDefaultsTest, SaveAsDefaultAndApplyDefaultMoveEverySetting)
{
    const Scene source = harbourScene();
    source.write(store, 0);
    for (int i : {1, 2})
        meadowScene(i).write(store, i);
    // Saving scene 1 first fills the defaults with meadow values, so any setting the next save
    // fails to overwrite stays unlike the source.
    saveSceneAsDefault(store, 1); // the defaults before: unlike the source everywhere

    saveSceneAsDefault(store, 0);
    applyDefaultToScene(store, 2);

    // Scene 2 gains every source setting and keeps its own picture; scenes 1 and 0 must come
    // through both operations unchanged.
    EXPECT_EQ(Scene::read(store, 2), withPicture(source, meadowScene(2)));
    EXPECT_EQ(Scene::read(store, 1), meadowScene(1));
    EXPECT_EQ(Scene::read(store, 0), source);
}

TEST_F(SceneDefaultsTest, ApplyToAllMovesEverySetting)
{
    for (int i : {0, 1, 3})
        meadowScene(i).write(store, i);
    const Scene source = harbourScene();
    source.write(store, 2);

    // A count of 4 covers scenes 0 to 3; every target starts with meadow settings, so a setting
    // left out of the copy keeps its meadow value.
    applySceneToAll(store, 2, 4);

    for (int i : {0, 1, 3})
        EXPECT_EQ(Scene::read(store, i), withPicture(source, meadowScene(i))) << i;
    EXPECT_EQ(Scene::read(store, 2), source);
}

} // namespace
