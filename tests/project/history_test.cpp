/*
 * Tests the undo journal of IniStore and the ProjectHistory built on it. The journal cases each
 * apply one change to a hand-made file and check that undo gives back its exact bytes and redo the
 * changed ones, and that a change is refused once another program has rewritten the file. The
 * history tests drive a Project through ProjectEdit scopes, each ending as one labelled step. Undo
 * and redo must restore the file, the scene paths and the thumbnails together, and the modified
 * mark follows the point set by setClean. Live edits merge, the history is bounded by step count
 * and memory, and opening or starting a project clears it.
 */
#include "project/inistore.h"
#include "project/project.h"
#include "project/projecthistory.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "project/scenekeys.h"
#include "project/scenelist.h"
#include "tests/support/testfolders.h"

#include <QColor>
#include <QImage>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;

namespace
{

// A file with what the store keeps as it stands: comments, a duplicated key, a blank line, a
// key in odd case and a last line without its line end.
const QByteArray kFile = "; made by hand\r\n"
                         "[A]\r\n"
                         "one=1\r\n"
                         "Two = two \r\n"
                         "\r\n"
                         "one=again\r\n"
                         "three=3\r\n"
                         "[B]\r\n"
                         "x=\"quoted \"\r\n"
                         "y=last";

// One parameter of the journal test: a name for the test's label and a change applied to a store
// on kFile.
struct JournalCase {
    const char* name;
    std::function<void(IniStore&)> change;
};

class StoreJournalTest : public gf::test::FoldersTest,
                         public ::testing::WithParamInterface<JournalCase>
{
};

// A key group "F" of a string defaulting to "-" and an integer defaulting to "7". It is static, so
// the reference returned stays valid across the calls of the "groups" case.
const IniKeyGroup& group()
{
    static const IniKeyGroup g(
        QStringLiteral("F"), {{"a", IniValueType::String, "-"}, {"b", IniValueType::Integer, "7"}});
    return g;
}

// Whatever a change wrote, undo gives back the file byte for byte and redo the changed one.
TEST_P(StoreJournalTest, UndoGivesBackTheBytesAndRedoTheChange)
{
    const QString path = dirs.writeFile("journal.ini", kFile);
    IniStore store(path);
    // Recording is switched on before the change is made, so the change is what takeRecorded
    // returns.
    store.setRecording(true);
    GetParam().change(store);
    const QByteArray changed = readFile(path);
    // A change that left the bytes as they were would make the undo check prove nothing.
    ASSERT_NE(changed, kFile);
    const IniChange change = store.takeRecorded();
    ASSERT_FALSE(change.isEmpty());
    ASSERT_TRUE(store.undo(change));
    EXPECT_EQ(readFile(path), kFile);
    // What a reader reads agrees with the lines, not only the bytes.
    EXPECT_EQ(store.readString("A", "one"), "1");
    EXPECT_EQ(store.readString("B", "y"), "last");
    ASSERT_TRUE(store.redo(change));
    EXPECT_EQ(readFile(path), changed);
    // A second undo after the redo shows the same change replays in both directions more than
    // once.
    ASSERT_TRUE(store.undo(change));
    EXPECT_EQ(readFile(path), kFile);
    // Replaying is not recorded again.
    EXPECT_TRUE(store.takeRecorded().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StoreJournalTest,
    ::testing::Values(
        JournalCase{"rewrite", [](IniStore& s) { s.writeString("A", "three", "drei"); }},
        JournalCase{"newKey", [](IniStore& s) { s.writeString("A", "four", "4"); }},
        JournalCase{"newSection", [](IniStore& s) { s.writeString("C", "new", "n"); }},
        JournalCase{"deleteInside", [](IniStore& s) { s.deleteKey("A", "two"); }},
        JournalCase{"deleteDuplicated", [](IniStore& s) { s.deleteKey("A", "one"); }},
        JournalCase{"deleteLast",
                    [](IniStore& s) {
                        // Deleting both keys of the last section, whose last line has no line end,
                        // makes undo put back a line without one.
                        s.deleteKey("B", "y");
                        s.deleteKey("B", "x");
                    }},
        JournalCase{"deleteThenWriteAgain",
                    [](IniStore& s) {
                        // Deleting a key and writing it again within one recording must still undo
                        // to the key's first value and place.
                        s.deleteKey("A", "three");
                        s.writeString("A", "three", "back");
                        s.deleteKey("B", "y");
                        s.writeString("B", "y", "new");
                    }},
        JournalCase{"groups",
                    [](IniStore& s) {
                        // Copying a group, changing a member, copying again and deleting the
                        // group, all in one recording, must still undo to the first bytes.
                        s.writeString("G", "F1a", "first");
                        s.writeString("G", "F1b", "12");
                        s.copyKeyGroup("G", group(), "1", "2");
                        s.writeString("G", "F1a", "changed");
                        s.copyKeyGroup("G", group(), "1", "2");
                        s.deleteKeyGroup("G", group(), "1");
                    }},
        JournalCase{"batched",
                    [](IniStore& s) {
                        // Fifty writes spread over seven keys, k0 to k6, plus a delete, held back
                        // by the batch until commit, must still be recorded as a change that
                        // undoes cleanly.
                        IniBatch batch;
                        for (int i = 0; i < 50; ++i)
                            s.writeInteger("A", QStringLiteral("k%1").arg(i % 7), i);
                        s.deleteKey("A", "k3");
                        batch.commit();
                    }}),
    [](const ::testing::TestParamInfo<JournalCase>& info) { return std::string(info.param.name); });

class StoreRereadTest : public gf::test::FoldersTest
{
};

TEST_F(StoreRereadTest, AChangeRecordedBeforeTheFileWasReadAgainIsRefused)
{
    const QString path = dirs.writeFile("reread.ini", kFile);
    IniStore store(path);
    store.setRecording(true);
    store.writeString("A", "three", "drei");
    const IniChange change = store.takeRecorded();
    // Another program writes the file: the recorded lines no longer say where things stand.
    IniStore::removeFile(path);
    dirs.writeFile("reread.ini", "[A]\nthree=other\n");
    // undo returns false rather than writing the recorded lines over "other".
    EXPECT_FALSE(store.undo(change));
    EXPECT_EQ(store.readString("A", "three"), "other");
}

TEST(IniChangeTest, ALiveEditRewritingTheSameLinesKeepsOneRecordOfThem)
{
    gf::test::TestFolders dirs;
    const QString path = dirs.writeFile("live.ini", kFile);
    IniStore store(path);
    store.setRecording(true);
    store.writeString("A", "three", "30");
    IniChange first = store.takeRecorded();
    // Each later write rewrites the same line, so appending its record merges into the first.
    // Undoing that one record goes back to the file from before "30".
    for (int v = 31; v < 90; ++v) {
        store.writeString("A", "three", QString::number(v));
        first.append(store.takeRecorded());
    }
    EXPECT_EQ(first.size(), 1);
    ASSERT_TRUE(store.undo(first));
    EXPECT_EQ(readFile(path), kFile);
}

// An 8 x 8 thumbnail whose red channel is shade, so thumbnails of different scenes compare
// unequal.
QImage thumb(int shade)
{
    QImage t(8, 8, QImage::Format_RGB32);
    t.fill(QColor(shade, 20, 40));
    return t;
}

class HistoryTest : public gf::test::FoldersTest
{
protected:
    // history and list refer into project, which is declared first so that it exists before they
    // bind to it.
    Project project;
    ProjectHistory& history = project.history();
    SceneList& list = project.scenes();

    // Adds n scenes in one ProjectEdit labelled "Add", so they undo as one step. Each scene is
    // numbered by the count before it: add(6) on an empty list makes /p/0.jpg to /p/5.jpg with
    // shades 0 to 45.
    void add(int n)
    {
        const ProjectEdit edit(project, QStringLiteral("Add"));
        for (int i = 0; i < n; ++i)
            list.append(QStringLiteral("/p/%1.jpg").arg(list.count()), thumb(list.count() * 9));
        list.writeCount();
    }
    // Reads the file from disk, so each comparison is against bytes actually written.
    QByteArray file() { return readFile(project.store().path()); }
};

TEST_F(HistoryTest, EveryKindOfSceneChangeUndoesToTheSameFileAndListAndRedoes)
{
    add(6);
    // Marking the six-scene project clean and unmodified makes it the state that the full undo
    // must return to.
    project.history().setClean();
    project.setModified(false);
    const QByteArray start = file();
    const QStringList startPaths = list.paths();

    struct Step {
        QString label;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"Delete Scene 3", [&] { list.remove(2); }},
        {"Move Scene 1", [&] { list.move(0, 4); }},
        {"Change Picture of Scene 2", [&] { list.replacePicture(1, "/q/new.jpg", thumb(250)); }},
        {"Change Scene 1",
         [&] {
             Scene s = list.scene(0);
             s.duration = 9;
             s.caption = "Sunset";
             list.setScene(0, s);
         }},
        {"Add Scene 6", [&] { add(1); }},
        {"Remove All Scenes", [&] { list.removeAll(); }},
    };
    // files[i], lists[i] and thumbs[i] hold the state after step i, with index 0 the start.
    std::vector<QByteArray> files = {start};
    std::vector<QStringList> lists = {startPaths};
    std::vector<QList<QImage>> thumbs;
    auto allThumbs = [&] {
        QList<QImage> all;
        for (int i = 0; i < list.count(); ++i)
            all << list.thumbnail(i);
        return all;
    };
    thumbs.push_back(allThumbs());
    for (const Step& s : steps) {
        {
            const ProjectEdit edit(project, s.label);
            s.run();
        }
        files.push_back(file());
        lists.push_back(list.paths());
        thumbs.push_back(allThumbs());
        EXPECT_EQ(history.undoLabel(), s.label);
        EXPECT_TRUE(project.isModified());
    }
    // Back to the start, one step at a time, then forward again.
    for (int i = int(steps.size()) - 1; i >= 0; --i) {
        history.undo();
        EXPECT_EQ(file(), files[std::size_t(i)]) << steps[std::size_t(i)].label.toStdString();
        EXPECT_EQ(list.paths(), lists[std::size_t(i)]);
        EXPECT_EQ(allThumbs(), thumbs[std::size_t(i)]);
    }
    // After all six undos the step left is add(6)'s "Add", the one marked clean, so the project is
    // unmodified.
    EXPECT_EQ(history.undoLabel(), "Add");
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(history.redoLabel(), "Delete Scene 3");
    for (std::size_t i = 1; i < files.size(); ++i) {
        history.redo();
        EXPECT_EQ(file(), files[i]);
        EXPECT_EQ(list.paths(), lists[i]);
        EXPECT_EQ(allThumbs(), thumbs[i]);
    }
    EXPECT_TRUE(project.isModified());
}

TEST_F(HistoryTest, TheModifiedMarkFollowsTheHistoryAndANewStepDropsTheRedo)
{
    add(2);
    history.setClean();
    project.setModified(false);
    QSignalSpy marks(&project, &Project::modifiedChanged);
    {
        const ProjectEdit edit(project, "Delete Scene 1");
        list.remove(0);
    }
    history.undo();
    history.redo();
    history.undo();
    // Four signals: the edit, undo, redo and undo each flip the mark, from false to true to false
    // to true to false.
    EXPECT_EQ(marks.count(), 4);
    EXPECT_FALSE(project.isModified());
    {
        const ProjectEdit edit(project, "Delete Scene 2");
        list.remove(1);
    }
    // A new step taken after an undo drops the redo of "Delete Scene 1".
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoLabel(), "Delete Scene 2");
    EXPECT_TRUE(project.isModified());
    // Once saved in the middle, the steps before are changes against the saved file.
    history.setClean();
    history.undo();
    EXPECT_TRUE(project.isModified());
    history.redo();
    EXPECT_FALSE(project.isModified());
}

TEST_F(HistoryTest, LiveEditsMergeUntilTheLiveEditEndsButNeverIntoTheSavedStep)
{
    add(1);
    // Each value gets its own ProjectEdit with the same label and the same third argument, which
    // lets consecutive edits merge into one step.
    auto drag = [&](int from, int to) {
        for (int v = from; v <= to; ++v) {
            const ProjectEdit edit(project, "Change Scene 1", "scene 0: duration");
            project.store().writeInteger(section::Pictures, sceneKey(0, SceneKey::SceneDuration),
                                         v);
        }
    };
    const int before = history.count();
    const int durationBefore = list.duration(0);
    drag(4, 20);
    // Seventeen writes, 4 through 20, made a single step.
    EXPECT_EQ(history.count(), before + 1);
    // endMerging closes the step, so the next drag starts a new one.
    history.endMerging();
    drag(21, 30);
    EXPECT_EQ(history.count(), before + 2);
    // After setClean, the drag from 31 starts its own step instead of merging into the saved one.
    history.setClean();
    drag(31, 32);
    EXPECT_EQ(history.count(), before + 3);
    // Two undos remove 31 to 32 and 21 to 30, leaving 20; the third removes 4 to 20 and restores
    // the first value.
    history.undo();
    history.undo();
    EXPECT_EQ(list.duration(0), 20);
    history.undo();
    EXPECT_EQ(list.duration(0), durationBefore);
}

TEST_F(HistoryTest, AChangeOutsideAnyEditBecomesAStepOfItsOwn)
{
    add(1);
    // A write made outside any ProjectEdit, which ends up as its own step labelled "Change", under
    // the delete.
    project.store().writeString(section::Readme, key::ReadmeFile, "/tmp/x.txt");
    {
        const ProjectEdit edit(project, "Delete Scene 1");
        list.remove(0);
    }
    history.undo();
    EXPECT_EQ(history.undoLabel(), "Change");
    history.undo();
    EXPECT_FALSE(project.store().valueExists(section::Readme, key::ReadmeFile));
    EXPECT_EQ(history.undoLabel(), "Add");
}

TEST_F(HistoryTest, TheHistoryIsBoundedByStepsAndByMemoryAndKeepsTheNewestStep)
{
    add(3);
    // Five steps at most: twelve moves leave Move 7 to Move 11, dropping the Add step and the
    // older moves from the front.
    history.setLimits(5, ProjectHistory::kMemoryBudget);
    for (int i = 0; i < 12; ++i) {
        const ProjectEdit edit(project, QStringLiteral("Move %1").arg(i));
        list.move(0, 2);
    }
    EXPECT_EQ(history.count(), 5);
    EXPECT_EQ(history.undoLabel(), "Move 11");
    // A budget smaller than one step keeps that one step only.
    history.setLimits(100, 1);
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(history.undoLabel(), "Move 11");
    // The one step kept still holds its data, so bytes() is above zero.
    EXPECT_GT(history.bytes(), 0);
    history.undo();
    EXPECT_FALSE(history.canUndo());
    // The saved state fell out of the history: nothing here is the saved project.
    EXPECT_TRUE(project.isModified());
}

TEST_F(HistoryTest, NewAndOpenStartANewHistory)
{
    add(2);
    ASSERT_TRUE(history.canUndo());
    const QString saved = dirs.path("p.sca");
    project.saveTo(saved);
    {
        const ProjectEdit edit(project, "Delete Scene 1");
        list.remove(0);
    }
    // Opening discards the whole history, the unsaved delete included.
    project.open(saved);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    add(1);
    // Starting a new project clears the history again, dropping the scene just added.
    project.startNew();
    EXPECT_FALSE(history.canUndo());
}

} // namespace
