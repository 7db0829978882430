// The build menu's commands: the building wizard and the two customisation dialogs.
#include "output/buildingwizard.h"
#include "output/stubfile.h"
#include "tests/app/scenes_fixture.h"
#include "tests/support/modalwait.h"

#include <QCheckBox>
#include <QDialog>
#include <QSignalSpy>
#include <QUrl>
#include <functional>

namespace gf::test
{
namespace
{

class BuildCommandsTest : public SceneWindowTest
{
protected:
    void SetUp() override
    {
        SceneWindowTest::SetUp();
        dirs.writeFile("program/SS.dat", packStub("player image"));
        dirs.writeFile("program/ST.dat", packStub("setup image"));
    }
    // Runs `action` on the modal dialog the next command opens; it must close it. A dialog that
    // does not come, or stays open, fails the test instead of hanging it.
    void whenModal(std::function<void(QDialog*)> action) { gf::test::whenModal(std::move(action)); }
    static void click(QDialog* d, const char* name)
    {
        auto* b = d->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
};

TEST_F(BuildCommandsTest, TheWizardNeedsTwoScenes)
{
    addScenes(1);
    prompts().clear();
    trigger("ScreenSaverBuildingWizard1");
    EXPECT_EQ(prompts().texts(), QStringList{"Please add at least 2 images in the list!"});
    EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Information);
}

TEST_F(BuildCommandsTest, FromTheMenuToAStartedScreenSaver)
{
    addScenes(2);
    prompts().clear();
    const QString scr = dirs.path("my shows/holiday.scr");
    QString opened;
    whenModal([&](QDialog* d) {
        opened = d->objectName();
        auto* wizard = qobject_cast<BuildingWizard*>(d);
        ASSERT_NE(wizard, nullptr);
        d->findChild<QCheckBox*>("CustomizeSettingCheckBox")->setChecked(true);
        d->findChild<QCheckBox*>("CustomizePreviewCheckBox")->setChecked(true);
        click(d, "NextButton");
        prompts().answerSave(scr);
        click(d, "SpeedButton1");
        QSignalSpy finished(wizard, &BuildingWizard::buildFinished);
        click(d, "NextButton");
        ASSERT_TRUE(finished.wait(60000)) << "the build did not end within a minute";
        click(d, "NextButton");
    });
    trigger("ScreenSaverBuildingWizard1");
    EXPECT_EQ(opened, "BuildingDlg");
    // The last start is the screen saver (the first run also starts the desktop's tools).
    ASSERT_FALSE(shell.started.isEmpty());
    EXPECT_EQ(shell.started.last().first, scr);
    EXPECT_EQ(shell.started.last().second, QStringList{"/s"});
    EXPECT_TRUE(readFile(scr).startsWith("player image"));
}

// The wizard's F1 (its helpRequested) opens the manual, as F1 does in the main window.
TEST_F(BuildCommandsTest, F1InTheWizardOpensTheManual)
{
    const QString index = dirs.writeFile("program/help/index.html", "<html/>");
    addScenes(2);
    prompts().clear();
    shell.opened.clear();
    whenModal([&](QDialog* d) {
        auto* wizard = qobject_cast<BuildingWizard*>(d);
        ASSERT_NE(wizard, nullptr);
        emit wizard->helpRequested();
        prompts().answerMessage(Prompts::Yes);
        d->reject();
    });
    trigger("ScreenSaverBuildingWizard1");
    EXPECT_EQ(shell.opened, QList<QUrl>{QUrl::fromLocalFile(index)})
        << prompts().texts().join(" | ").toStdString();
}

TEST_F(BuildCommandsTest, TheCustomiseCommandsOpenTheirDialogs)
{
    const struct {
        const char* action;
        const char* dialog;
        const char* button;
        bool modified;
    } cases[] = {{"CustomizeSettingWindow1", "BuildSettingDlg", "CancelButton", false},
                 {"CustomizePreviewMonitor1", "BuildingPreviewDlg", "CancelButton", false},
                 {"CustomizePreviewMonitor1", "BuildingPreviewDlg", "OKButton", true},
                 {"CustomizeSettingWindow1", "BuildSettingDlg", "OKButton", true}};
    for (const auto& c : cases) {
        QString opened;
        whenModal([&](QDialog* d) {
            opened = d->objectName();
            click(d, c.button);
        });
        trigger(c.action);
        EXPECT_EQ(opened, c.dialog) << c.action;
        EXPECT_EQ(model->isModified(), c.modified) << c.action << " " << c.button;
    }
}

} // namespace
} // namespace gf::test
