#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "properties/scenedefaults.h"
#include "tests/support/testfolders.h"

#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;

namespace
{

class SceneDefaultsTest : public gf::test::FoldersTest
{
protected:
    IniStore store{dirs.path("w.ini")};

    // The lines of the file that belong to scene n, in order.
    QByteArrayList sceneLines(int n)
    {
        QByteArrayList lines;
        const QByteArray prefix = "File" + QByteArray::number(n);
        for (const QByteArray& line : gf::test::readFile(store.path()).split('\n')) {
            if (line.startsWith(prefix) && line.size() > prefix.size() &&
                !QChar(line[prefix.size()]).isDigit())
                lines << line;
        }
        return lines;
    }
};

TEST_F(SceneDefaultsTest, ApplyToAllCopiesTheEighteenSettingsAndLeavesTheSourceAlone)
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
    const QByteArrayList before = sceneLines(2);

    applySceneToAll(store, 2, 5);

    EXPECT_EQ(sceneLines(2), before);
    for (int i : {0, 1, 3, 4}) {
        Scene expected = source;
        expected.path = QStringLiteral("/p/%1.jpg").arg(i);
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
    EXPECT_EQ(store.readString(section::PicturesDefault, "DefaultTransitionStep"), "4");
    EXPECT_FALSE(store.valueExists(section::PicturesDefault, "Default"));
    applyDefaultToScene(store, 1);
    Scene expected = a;
    expected.path = "/p/b.jpg";
    expected.transitionStep = 4;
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
    applyDefaultToScene(store, 0);
    Scene expected;
    expected.path = "/p/a.jpg";
    expected.transitionStep = 4; // not a new scene's 2
    EXPECT_EQ(Scene::read(store, 0), expected);
    EXPECT_EQ(store.readString(section::Pictures, "File0Sound", "<none>"), "");
}

} // namespace
