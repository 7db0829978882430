#include "app/progresswindow.h"
#include "tests/app/scenes_fixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace gf;
using namespace gf::ini;

// While pictures load, the progress window keeps itself painted by letting the events through
// that are not the user's input: a drop, a project handed over by another start of the tool,
// the window's activation. Whatever they bring must wait until the list being loaded is
// complete, so that card N, path N and key set N stay one scene.
class SceneLoadingTest : public gf::test::SceneWindowTest
{
protected:
    QMimeData dropData;

    // A drop of these files, delivered by the next round of event processing.
    void dropSoon(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        dropData.setUrls(urls);
        QMetaObject::invokeMethod(
            form.get(),
            [this]() {
                const QPoint at(100, 100);
                QDragEnterEvent enter(at, Qt::CopyAction, &dropData, Qt::LeftButton,
                                      Qt::NoModifier);
                QCoreApplication::sendEvent(form.get(), &enter);
                QDropEvent dropped(at, Qt::CopyAction, &dropData, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(form.get(), &dropped);
            },
            Qt::QueuedConnection);
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The list, the path list and the store tell the same scenes.
    void expectAligned(const QStringList& expected)
    {
        EXPECT_EQ(paths(), expected);
        EXPECT_EQ(thumbnails().size(), expected.size());
        EXPECT_EQ(imageCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(sceneValue(i, SceneKey::Path), expected[i]) << i;
    }
    QString saved(const QStringList& pictures, const QString& name)
    {
        add(pictures);
        const QString path = dirs.path(name);
        prompts().answerSave(path);
        form->saveProjectAs();
        form->newProject();
        prompts().clear();
        return path;
    }
};

TEST_F(SceneLoadingTest, ADropDuringOpeningComesAfterTheOpenedScenes)
{
    const QStringList scenes = {picture("a.bmp"), picture("b.bmp"), picture("c.bmp")};
    const QString project = saved(scenes, "p.sca");
    const QString dropped = picture("d.bmp");

    dropSoon({dropped});
    form->openProjectByPath(project, false);
    settle();

    expectAligned(scenes + QStringList{dropped});
    EXPECT_EQ(model->path(), project);
    EXPECT_TRUE(model->isModified());
}

TEST_F(SceneLoadingTest, AProjectHandedOverDuringAnAddOpensAfterIt)
{
    const QStringList theirs = {picture("x.bmp"), picture("y.bmp")};
    const QString project = saved(theirs, "other.sca");
    const QStringList mine = {picture("a.bmp"), picture("b.bmp"), picture("c.bmp")};

    prompts().answerConfirmSave(Prompts::No);
    QMetaObject::invokeMethod(
        form.get(), [this, project]() { form->openProjectByPath(project, true); },
        Qt::QueuedConnection);
    add(mine);
    // The pictures were added to the project they were chosen for...
    EXPECT_EQ(paths(), mine);
    settle();
    // ...and then the other project replaced it, after the save-changes prompt.
    EXPECT_EQ(prompts().confirmTexts.size(), 1);
    expectAligned(theirs);
    EXPECT_EQ(model->path(), project);
    EXPECT_FALSE(model->isModified());
}

TEST_F(SceneLoadingTest, TheCommandLineProjectOpensOnceWhenTheWindowIsActivatedWhileItLoads)
{
    const QStringList scenes = {picture("a.bmp"), picture("b.bmp"), picture("c.bmp")};
    const QString project = saved(scenes, "p.sca");
    form.reset();
    form = std::make_unique<MainWindow>(*model, project);

    // The window manager's activation arrives while the first activation is loading.
    QMetaObject::invokeMethod(form.get(), &MainWindow::activated, Qt::QueuedConnection);
    form->activated();
    settle();

    expectAligned(scenes);
    EXPECT_EQ(form->statusPanel(0), "3 Scenes");
}

TEST_F(SceneLoadingTest, AWindowCloseDuringAnAddAsksOnlyOnceTheListIsComplete)
{
    const QStringList mine = {picture("a.bmp"), picture("b.bmp"), picture("c.bmp")};
    form->show();
    QMetaObject::invokeMethod(
        form.get(),
        [this]() {
            // Nothing has been asked yet while the pictures are still loading.
            EXPECT_TRUE(prompts().confirmTexts.isEmpty());
            form->close();
            EXPECT_TRUE(prompts().confirmTexts.isEmpty());
            EXPECT_TRUE(form->isVisible());
        },
        Qt::QueuedConnection);
    prompts().answerConfirmSave(Prompts::Cancel);
    add(mine);
    settle();
    // After the add the question came once; Cancel keeps the window and the whole project.
    EXPECT_EQ(prompts().confirmTexts.size(), 1);
    EXPECT_TRUE(form->isVisible());
    expectAligned(mine);
}
