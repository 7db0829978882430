#include "platform/error.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "project/scenelist.h"
#include "project/workingfiles.h"
#include "tests/project/keybykey.h"
#include "tests/support/testfolders.h"

#include <QColor>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;
namespace keybykey = gf::test::keybykey;

namespace
{

// A thumbnail that says which scene it was made for.
QImage thumb(char name)
{
    QImage t(4, 4, QImage::Format_RGB32);
    t.fill(QColor(name, 0, 0));
    return t;
}

class SceneListTest : public gf::test::FoldersTest
{
protected:
    Project project;
    SceneList& list = project.scenes();

    // Scenes named by letters: the path "/p/x.jpg", the thumbnail of x and the caption "x".
    void fill(const QString& names)
    {
        for (QChar c : names) {
            list.append(QStringLiteral("/p/%1.jpg").arg(c), thumb(c.toLatin1()));
            Scene s = list.scene(list.count() - 1);
            s.caption = c;
            list.setScene(list.count() - 1, s);
        }
        list.writeCount();
    }
    // The scenes as the three lists tell them; each must agree with the others.
    QString names()
    {
        QString out;
        for (int i = 0; i < list.count(); ++i) {
            const QString path = list.path(i);
            const QChar c = path.at(3);
            const Scene s = list.scene(i);
            EXPECT_EQ(s.path, path) << i;
            EXPECT_EQ(s.caption, QString(c)) << i;
            EXPECT_EQ(list.thumbnail(i), thumb(c.toLatin1())) << i;
            out += c;
        }
        return out;
    }
    int imageCount() { return project.store().readInteger(section::Picture, key::ImageCount, -1); }
};

TEST_F(SceneListTest, EveryChangeKeepsPathThumbnailAndKeySetInStep)
{
    struct Case {
        const char* operation;
        const char* before;
        std::function<void(SceneList&)> change;
        const char* after;
    };
    const Case cases[] = {
        {"append", "ab", [](SceneList& l) { l.append("/p/c.jpg", thumb('c')); }, "abc"},
        {"move forward", "abcde", [](SceneList& l) { l.move(1, 3); }, "acdbe"},
        {"move back", "abcde", [](SceneList& l) { l.move(4, 0); }, "eabcd"},
        {"move to itself", "abc", [](SceneList& l) { l.move(1, 1); }, "abc"},
        {"move out of range", "abc", [](SceneList& l) { l.move(0, 3); }, "abc"},
        {"remove first", "abcd", [](SceneList& l) { l.remove(0); }, "bcd"},
        {"remove middle", "abcd", [](SceneList& l) { l.remove(2); }, "abd"},
        {"remove last", "abcd", [](SceneList& l) { l.remove(3); }, "abc"},
        {"remove the only one", "a", [](SceneList& l) { l.remove(0); }, ""},
        {"remove out of range", "ab", [](SceneList& l) { l.remove(5); }, "ab"},
        {"remove all", "abc", [](SceneList& l) { l.removeAll(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        project.startNew();
        fill(QString::fromLatin1(c.before));
        c.change(list);
        if (QByteArray(c.operation) == "append") {
            // The caption of a new scene is the default one; give it its name like the others.
            Scene s = list.scene(2);
            s.caption = "c";
            list.setScene(2, s);
            list.writeCount();
        }
        EXPECT_EQ(names(), QString::fromLatin1(c.after));
        EXPECT_EQ(imageCount(), int(qstrlen(c.after)));
        // No key set is left behind under a temporary name, and none after the last scene
        // (a list emptied at once keeps its old key sets, unused).
        EXPECT_FALSE(project.store().valueExists(section::Pictures, "Filetemp"));
        if (QByteArray(c.operation) != "remove all") {
            EXPECT_FALSE(project.store().valueExists(section::Pictures,
                                                     sceneKey(list.count(), SceneKey::Caption)));
        }
    }
}

// Scene n with every key a value of its own, and every flag the opposite of its neighbours':
// a key that stays behind or lands in another set shows.
Scene distinctScene(int n)
{
    Scene s;
    s.path = QStringLiteral("/p/%1.jpg").arg(n);
    s.size = 1 + n % 3;
    s.duration = 10 + n;
    s.sound = QStringLiteral("/s/%1.wav").arg(n);
    s.showCaption = n % 2 == 0;
    s.captionShadow = n % 2 == 1;
    s.caption = QStringLiteral("caption %1").arg(n);
    s.captionFontName = QStringLiteral("Font %1").arg(n);
    s.captionFontSize = 20 + n;
    s.fontColor = 0x010203 * (n + 1);
    s.bold = n % 2 == 0;
    s.italic = n % 2 == 1;
    s.underline = n % 2 == 0;
    s.strikeOut = n % 2 == 1;
    s.captionPosition = n % 7;
    s.captionX = 30 + n;
    s.captionY = 40 + n;
    s.transitionMode = n;
    s.transitionStep = 1 + n % 10;
    return s;
}

TEST_F(SceneListTest, AMoveAcrossTheWholeListCarriesEveryKeyOfEverySet)
{
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        list.append(distinctScene(i).path, thumb(char('a' + i)));
        list.setScene(i, distinctScene(i));
    }
    list.writeCount();
    // The same moves made key by key on a copy of the file must leave the same bytes.
    IniStore keys(dirs.writeFile("keys.ini", readFile(workingProjectFile())));
    QList<int> order;
    for (int i = 0; i < n; ++i)
        order << i;
    const std::pair<int, int> moves[] = {{0, n - 1}, {n - 1, 0}, {n - 1, 0},
                                         {0, n - 1}, {2, 5},     {5, 1}};
    for (const auto& [from, to] : moves) {
        SCOPED_TRACE(testing::Message() << "move " << from << " to " << to);
        list.move(from, to);
        order.move(from, to);
        keybykey::moveScene(keys, from, to);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(list.scene(i), distinctScene(order[i])) << i;
            EXPECT_EQ(list.path(i), distinctScene(order[i]).path) << i;
            EXPECT_EQ(list.thumbnail(i), thumb(char('a' + order[i]))) << i;
        }
        EXPECT_EQ(readFile(workingProjectFile()), readFile(keys.path()));
    }
    EXPECT_EQ(imageCount(), n);
}

TEST_F(SceneListTest, AMoveInAHandWrittenFileLeavesTheBytesThatKeyByKeyLeaves)
{
    // Sets out of order, one with keys missing, names in other spellings, a key on two
    // lines, values that reading changes and lines that are no keys at all.
    const QByteArray text = "[Picture]\r\nImageCount=4\r\n[Pictures]\r\n; made by hand\r\n"
                            "File3=/p/d.jpg\r\nFile3Size=2\r\nFile3Caption=d\r\n"
                            "file2=/p/c.jpg\r\nFILE2CAPTION = c \r\nFile2SceneDuration=0x10\r\n"
                            "File1=/p/b.jpg\r\nFile1Caption=b\r\nFile1Caption=second b\r\n"
                            "File1ShowCaption=5\r\n"
                            "File0=/p/a.jpg\r\nFile0Caption=\"a\"\r\nFile0TransitionMode=x\r\n"
                            "[Music]\r\nMusicCount=0\r\n";
    dirs.writeFile("working/" + workingProjectFileName(), text);
    IniStore keys(dirs.writeFile("keys.ini", text));
    list.clearLoaded();
    for (const QString& p : list.storedPaths())
        list.appendLoaded(p, thumb(p.at(3).toLatin1()));
    ASSERT_EQ(names(), "abcd");
    const std::pair<int, int> moves[] = {{0, 3}, {3, 0}, {1, 2}, {2, 1}};
    for (const auto& [from, to] : moves) {
        SCOPED_TRACE(testing::Message() << "move " << from << " to " << to);
        list.move(from, to);
        keybykey::moveScene(keys, from, to);
        EXPECT_EQ(readFile(workingProjectFile()), readFile(keys.path()));
    }
}

TEST_F(SceneListTest, ReplacingAPictureChangesKeyPathAndThumbnailTogether)
{
    fill("abc");
    QSignalSpy changed(&list, &SceneList::changed);
    list.replacePicture(1, "/p/z.jpg", thumb('z'));
    EXPECT_EQ(list.path(1), "/p/z.jpg");
    EXPECT_EQ(list.thumbnail(1), thumb('z'));
    EXPECT_EQ(list.scene(1).path, "/p/z.jpg");
    EXPECT_EQ(list.scene(1).caption, "b"); // the other keys stay
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1);

    // Setting a scene's keys never changes its picture behind the thumbnail's back.
    Scene s = list.scene(0);
    s.path = "/p/elsewhere.jpg";
    s.duration = 9;
    list.setScene(0, s);
    EXPECT_EQ(list.scene(0).path, "/p/a.jpg");
    EXPECT_EQ(list.scene(0).duration, 9);
}

TEST_F(SceneListTest, LoadingFollowsTheStoreWithoutWriting)
{
    fill("abc");
    const QString path = workingProjectFile();
    const QByteArray stored = readFile(path);
    EXPECT_EQ(list.storedPaths(), (QStringList{"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
    QSignalSpy reset(&list, &SceneList::reset);
    list.clearLoaded();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_TRUE(list.isEmpty());
    for (const QString& p : list.storedPaths())
        list.appendLoaded(p, thumb(p.at(3).toLatin1()));
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(readFile(path), stored);
}

TEST_F(SceneListTest, ANewProjectAndAnOpenedOneStartFromTheirOwnStore)
{
    fill("ab");
    project.setModified();
    const QString sca = dirs.path("p.sca");
    project.saveTo(sca);
    EXPECT_EQ(project.path(), sca);
    EXPECT_FALSE(project.isModified());

    QSignalSpy replaced(&project, &Project::replaced);
    project.startNew();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(project.path().isEmpty());
    EXPECT_EQ(readFile(workingProjectFile()),
              QByteArray("[Transition]\r\n119=0\r\n120=0\r\n121=0\r\n122=0\r\n"));

    project.open(sca);
    EXPECT_EQ(project.path(), sca);
    EXPECT_TRUE(list.isEmpty()); // the caller loads the pictures
    EXPECT_EQ(list.storedPaths(), (QStringList{"/p/a.jpg", "/p/b.jpg"}));
    EXPECT_EQ(replaced.count(), 2);

    // A project that cannot be read changes nothing.
    EXPECT_THROW(project.open(dirs.path("missing.sca")), Error);
    EXPECT_EQ(project.path(), sca);
    EXPECT_EQ(list.storedPaths().size(), 2);
}

TEST_F(SceneListTest, TheModifiedFlagSignalsOnlyChanges)
{
    QSignalSpy spy(&project, &Project::modifiedChanged);
    project.setModified();
    project.setModified();
    project.setModified(false);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy[0][0].toBool());
    EXPECT_FALSE(spy[1][0].toBool());
}

} // namespace
