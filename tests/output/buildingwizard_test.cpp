// The building wizard: its pages, the output file, the build beside the window and the start
// of the result.
#include "output/buildingwizard.h"
#include "output/containerlayout.h"
#include "project/workingfiles.h"
#include "tests/output/outputwindows_fixture.h"
#include "tests/support/testcertificate.h"
#include "tests/support/windowsprogram.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

namespace gf::test
{
namespace
{

// Starts each test with a project of two bitmap scenes and a wizard built on that model. Its
// helpers drive the wizard by widget names and through the fixture's scripted prompts.
class BuildingWizardTest : public OutputWindowsTest
{
protected:
    std::unique_ptr<BuildingWizard> wizard;

    void SetUp() override
    {
        OutputWindowsTest::SetUp();
        // The scenes are set before the wizard is made, so the wizard sees two pictures from the
        // start.
        scenes({picture("a.bmp", Qt::red), picture("b.bmp", Qt::blue)});
        wizard = std::make_unique<BuildingWizard>(*model);
    }
    void TearDown() override
    {
        // The wizard is destroyed before the base teardown, because it was built on the base
        // fixture's model.
        wizard.reset();
        OutputWindowsTest::TearDown();
    }

    bool enabled(const char* name) { return child<QWidget>(wizard.get(), name)->isEnabled(); }
    QString output() { return child<QLineEdit>(wizard.get(), "OutputFileEdit")->text(); }
    void check(const char* name, bool on) { child<QCheckBox>(wizard.get(), name)->setChecked(on); }
    // Page 1 done, page 2 with the output chosen through the save dialog.
    void toPage2(const QString& chosen, bool exe = false)
    {
        // Next on page 1 is enabled only when both check boxes are ticked, so both are ticked
        // before clicking it.
        check("CustomizeSettingCheckBox", true);
        check("CustomizePreviewCheckBox", true);
        click(wizard.get(), "NextButton");
        if (exe)
            click(wizard.get(), "ExeTypeRadioButton");
        // The save dialog answer is queued first, so SpeedButton1 opens a dialog that returns this
        // path at once.
        prompts().answerSave(chosen);
        click(wizard.get(), "SpeedButton1");
    }
    // Next up to the build and waits for its end; true when it succeeded.
    bool build()
    {
        // The spy is made before Next is clicked, so a build that ends quickly is still recorded.
        QSignalSpy finished(wizard.get(), &BuildingWizard::buildFinished);
        click(wizard.get(), "NextButton");
        // Page 3 is shown only for an installer, so a second Next is needed there to reach the
        // build on page 4.
        if (wizard->currentPage() == 3)
            click(wizard.get(), "NextButton");
        if (wizard->currentPage() != 4) {
            ADD_FAILURE() << "the wizard did not reach the building page; it shows page "
                          << wizard->currentPage();
            return false;
        }
        EXPECT_TRUE(finished.wait(60000)) << "the build did not end within a minute";
        // The first argument of the first buildFinished emission tells whether the build
        // succeeded. An empty spy, after a timeout, counts as failure.
        return !finished.isEmpty() && finished.first().first().toBool();
    }
};

TEST_F(BuildingWizardTest, NextOnPageOneWaitsForBothCheckBoxes)
{
    EXPECT_EQ(wizard->currentPage(), 1);
    EXPECT_FALSE(enabled("BackButton"));
    // The fifth case unticks Preview after both were ticked, which shows that Next is turned off
    // again and not only turned on.
    const struct {
        bool setting, preview, next;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false},
                 {true, true, true},    {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        check("CustomizeSettingCheckBox", c.setting);
        check("CustomizePreviewCheckBox", c.preview);
        EXPECT_EQ(enabled("NextButton"), c.next) << c.setting << c.preview;
    }
}

TEST_F(BuildingWizardTest, PagesFollowTheOutputType)
{
    const struct {
        bool exe;
        // The first entry is page 2, which is already reached before the loop, so the loop starts
        // at index 1.
        QList<int> forward; // pages after each Next from page 1 up to the build
    } cases[] = {{false, {2, 4}}, {true, {2, 3, 4}}};
    for (const auto& c : cases) {
        // A fresh wizard for each case, so the page sequence of one type is not affected by the
        // other.
        wizard = std::make_unique<BuildingWizard>(*model);
        check("CustomizeSettingCheckBox", true);
        check("CustomizePreviewCheckBox", true);
        click(wizard.get(), "NextButton");
        EXPECT_EQ(wizard->currentPage(), 2);
        EXPECT_TRUE(enabled("BackButton"));
        EXPECT_FALSE(enabled("NextButton")) << "no output file yet";
        if (c.exe)
            click(wizard.get(), "ExeTypeRadioButton");
        prompts().answerSave(dirs.path(c.exe ? "out/nav.exe" : "out/nav.scr"));
        click(wizard.get(), "SpeedButton1");
        EXPECT_TRUE(enabled("NextButton"));
        // For the installer, the test walks back to page 1 and forward again, which shows that
        // going back keeps the chosen output.
        if (c.exe) {
            click(wizard.get(), "NextButton");
            EXPECT_EQ(wizard->currentPage(), 3);
            click(wizard.get(), "BackButton");
            EXPECT_EQ(wizard->currentPage(), 2);
            EXPECT_TRUE(enabled("NextButton")) << "the output chosen earlier counts";
            click(wizard.get(), "BackButton");
            EXPECT_EQ(wizard->currentPage(), 1);
            EXPECT_FALSE(enabled("BackButton"));
            click(wizard.get(), "NextButton");
        }
        QSignalSpy finished(wizard.get(), &BuildingWizard::buildFinished);
        for (int i = 1; i < c.forward.size(); ++i) {
            click(wizard.get(), "NextButton");
            EXPECT_EQ(wizard->currentPage(), c.forward[i]);
        }
        // While the build runs, all three buttons are disabled.
        EXPECT_FALSE(enabled("BackButton"));
        EXPECT_FALSE(enabled("NextButton"));
        EXPECT_FALSE(enabled("CancelButton"));
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_FALSE(enabled("BackButton")) << "never Back from page 4";
    }
}

TEST_F(BuildingWizardTest, TheOutputExtensionFollowsTheType)
{
    // The output starts as a .scr. Switching the type swaps only the extension of the path already
    // chosen, and the tooltip follows it.
    toPage2(dirs.path("out/my.scr"));
    const QString base = dirs.path("out/my");
    EXPECT_EQ(output(), base + ".scr");
    click(wizard.get(), "ExeTypeRadioButton");
    EXPECT_EQ(output(), base + ".exe");
    EXPECT_EQ(child<QLineEdit>(wizard.get(), "OutputFileEdit")->toolTip(), base + ".exe");
    click(wizard.get(), "ScrTypeRadioButton");
    EXPECT_EQ(output(), base + ".scr");

    // A name typed without (or with another) extension gets the chosen type's.
    const struct {
        QString typed;
        bool exe;
        QString result;
    } cases[] = {{"out/demo", true, "out/demo.exe"},
                 {"out/demo", false, "out/demo.scr"},
                 {"out/demo.txt", true, "out/demo.exe"},
                 {"out/my.show.scr", true, "out/my.show.exe"}};
    for (const auto& c : cases) {
        click(wizard.get(), c.exe ? "ExeTypeRadioButton" : "ScrTypeRadioButton");
        prompts().answerSave(dirs.path(c.typed));
        click(wizard.get(), "SpeedButton1");
        EXPECT_EQ(output(), dirs.path(c.result)) << c.typed.toStdString();
        // Each save dialog is opened with the filter of the type selected at that moment.
        EXPECT_EQ(prompts().saveDialogs.last().filter,
                  c.exe ? "Self-Installing Executable (.exe)|*.exe" : "Screen Saver (*.scr)|*.scr");
        EXPECT_EQ(prompts().saveDialogs.last().title, "Output");
    }
    // Cancelling the save dialog changes nothing.
    prompts().answerSave(QString());
    click(wizard.get(), "SpeedButton1");
    // The path kept is the last case's, because an empty answer from the dialog changes nothing.
    EXPECT_EQ(output(), dirs.path("out/my.show.exe"));
}

TEST_F(BuildingWizardTest, AScreenSaverIsBuiltAndStartedWithItsPathAsOneProgram)
{
    // The folder and file names contain spaces. The run below expects the path as one program
    // argument, unsplit.
    const QString scr = dirs.path("my output/a screen saver.scr");
    toPage2(scr);
    ASSERT_TRUE(build());
    auto* progress = child<QProgressBar>(wizard.get(), "ProgressBar1");
    EXPECT_EQ(progress->value(), progress->maximum());
    // Three progress steps: one for each of the two scenes, plus one.
    EXPECT_EQ(progress->maximum(), 3); // two scenes, no music, one
    EXPECT_FALSE(child<QLabel>(wizard.get(), "SuccessLabel")->isHidden());
    EXPECT_FALSE(child<QLabel>(wizard.get(), "Labela")->isHidden());
    EXPECT_FALSE(child<QLabel>(wizard.get(), "Labelb")->isHidden());
    EXPECT_TRUE(enabled("NextButton"));
    EXPECT_TRUE(enabled("CancelButton"));
    EXPECT_FALSE(enabled("BackButton"));
    // After a success, Cancel becomes Close and Back stays disabled.
    EXPECT_EQ(child<QPushButton>(wizard.get(), "CancelButton")->text(), "Close");
    EXPECT_TRUE(readFile(scr).startsWith(playerImage));

    click(wizard.get(), "NextButton");
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    // Next after a success starts the screen saver with "/s", through the fixture's recording
    // shell.
    ASSERT_EQ(shell.started.size(), 1);
    EXPECT_EQ(shell.started[0].first, scr);
    EXPECT_EQ(shell.started[0].second, QStringList{"/s"});
    EXPECT_TRUE(prompts().boxes.isEmpty()) << "no question after success";
}

TEST_F(BuildingWizardTest, AnInstallerCarriesTheTitleAndTheJoinedMessage)
{
    const QString exe = dirs.path("out/setup.exe");
    toPage2(exe, true);
    click(wizard.get(), "NextButton");
    child<QLineEdit>(wizard.get(), "TitleEdit")->setText("My title");
    child<QPlainTextEdit>(wizard.get(), "MessageMemo")->setPlainText("Press OK \nto install.");
    ASSERT_TRUE(build());
    const QByteArray bytes = readFile(exe);
    EXPECT_TRUE(bytes.startsWith(setupImage));
    // An installer ends with 4 bytes, and the first two hold the setup INI's length,
    // little-endian. The INI sits directly before those 4 bytes.
    const qsizetype k = qsizetype(quint8(bytes[bytes.size() - 4])) |
                        qsizetype(quint8(bytes[bytes.size() - 3])) << 8;
    const QByteArray setupIni = bytes.mid(bytes.size() - 4 - k, k);
    // The message lines are joined with the line break dropped: "Press OK \nto install." is stored
    // as "Press OK to install.".
    EXPECT_TRUE(setupIni.contains("InstallMessage=Press OK to install.")) << setupIni.data();
    EXPECT_TRUE(setupIni.contains("InstallTitle=My title")) << setupIni.data();
    // The installer's extension replaced the .scr one, so no screen saver file was left beside it.
    EXPECT_FALSE(QFileInfo::exists(dirs.path("out/setup.scr")));

    // Close after success asks nothing and starts nothing.
    click(wizard.get(), "CancelButton");
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_TRUE(prompts().boxes.isEmpty());
    EXPECT_TRUE(shell.started.isEmpty());
}

// A failed build says why, leaves nothing, and leaves the wizard with Back (to try again) and
// Cancel (which asks first), not stuck on its last page.
TEST_F(BuildingWizardTest, AFailedBuildShowsTheErrorLeavesNoOutputAndLetsTheUserGoOn)
{
    const QString missing = dirs.path("pics/b.bmp");
    // Renaming scene b's picture away makes the build fail. Its error must name the missing path.
    QFile::rename(missing, dirs.path("pics/b.bak"));
    const QString scr = dirs.path("out/broken.scr");
    toPage2(scr);
    EXPECT_FALSE(build());
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_TRUE(prompts().boxes[0].text.contains(missing));
    EXPECT_TRUE(child<QLabel>(wizard.get(), "SuccessLabel")->isHidden());
    EXPECT_FALSE(QFileInfo::exists(scr));
    // A failed build leaves neither the output nor the setup INI behind.
    EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
    EXPECT_EQ(wizard->currentPage(), 4);
    EXPECT_TRUE(enabled("BackButton"));
    EXPECT_FALSE(enabled("NextButton"));
    EXPECT_TRUE(enabled("CancelButton"));
    // After a failure, the waiting text differs from its usual text. The second build below shows
    // that the usual text comes back.
    EXPECT_NE(child<QLabel>(wizard.get(), "WaitingLabel")->text(), "Please waiting...");

    // Cancel asks; No keeps the wizard.
    wizard->show();
    // Earlier boxes are cleared so that texts() holds only the Cancel question.
    prompts().clear();
    prompts().answerMessage(Prompts::No);
    click(wizard.get(), "CancelButton");
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(prompts().texts(), QStringList{"Are you sure to exit screen saver Building Wizard?"});

    // Back, the picture put back, and the build goes through.
    click(wizard.get(), "BackButton");
    // Back from a failed build goes to page 2, where the output is chosen again.
    EXPECT_EQ(wizard->currentPage(), 2);
    QFile::rename(dirs.path("pics/b.bak"), missing);
    ASSERT_TRUE(build());
    EXPECT_EQ(child<QLabel>(wizard.get(), "WaitingLabel")->text(), "Please waiting...");
    EXPECT_TRUE(QFileInfo::exists(scr));
    // Success alone starts nothing; only Next after it does.
    EXPECT_TRUE(shell.started.isEmpty());
}

TEST_F(BuildingWizardTest, ClosingIsRefusedWhileTheBuildRuns)
{
    toPage2(dirs.path("out/busy.scr"));
    QSignalSpy finished(wizard.get(), &BuildingWizard::buildFinished);
    wizard->show();
    click(wizard.get(), "NextButton");
    ASSERT_TRUE(wizard->isBuilding());
    // Both closing paths are tried while the build runs. Each is refused with one information box,
    // which makes two in total.
    wizard->close();
    wizard->reject();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(prompts().boxes.size(), 2);
    EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Information);
    ASSERT_TRUE(finished.wait(60000));
    // Refusing to close does not disturb the build, which still ends in success.
    EXPECT_TRUE(finished.first().first().toBool());
}

TEST_F(BuildingWizardTest, AnExistingOutputIsReplacedOnlyWhenTheUserSaysSo)
{
    // Chosen as "old.txt": the file that would be replaced is old.scr, asked about before the
    // build.
    const QString scr = dirs.writeFile("out/old.scr", "an older file");
    // A name chosen as old.txt becomes old.scr. The save dialog does not confirm the overwrite
    // itself, so the wizard asks at Next instead.
    toPage2(dirs.path("out/old.txt"));
    EXPECT_FALSE(prompts().saveDialogs.last().confirmOverwrite);
    prompts().answerMessage(Prompts::No);
    // With No, the wizard stays on page 2 and the existing file is left as it was.
    click(wizard.get(), "NextButton");
    EXPECT_EQ(wizard->currentPage(), 2);
    EXPECT_EQ(readFile(scr), QByteArray("an older file"));
    ASSERT_EQ(prompts().boxes.size(), 1);
    // The question names the file with native path separators.
    EXPECT_TRUE(prompts().boxes[0].text.contains(QDir::toNativeSeparators(scr)));

    prompts().answerMessage(Prompts::Yes);
    ASSERT_TRUE(build());
    EXPECT_TRUE(readFile(scr).startsWith(playerImage));
}

TEST_F(BuildingWizardTest, CancelBeforeTheBuildAsksFirst)
{
    wizard->show();
    prompts().answerMessage(Prompts::No);
    click(wizard.get(), "CancelButton");
    EXPECT_TRUE(wizard->isVisible());
    // The first No keeps the window open and the following Yes closes it. Both questions offer Yes
    // and No.
    prompts().answerMessage(Prompts::Yes);
    click(wizard.get(), "CancelButton");
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(prompts().boxes.size(), 2);
    EXPECT_EQ(prompts().boxes[0].buttons, Prompts::Yes | Prompts::No);
}

TEST_F(BuildingWizardTest, TheMessageTakesAtMostThreeHundredCharacters)
{
    auto* memo = child<QPlainTextEdit>(wizard.get(), "MessageMemo");
    EXPECT_EQ(memo->toPlainText(), "Press OK to install this screen saver on your computer. \n"
                                   "Press Cancel if you do not want to install this screen \n"
                                   "saver.");
    EXPECT_EQ(child<QLineEdit>(wizard.get(), "TitleEdit")->text(), "Install Screen Saver");
    // The memo accepts at most 300 characters: after 299, typing "bcd" keeps only the "b".
    memo->setPlainText(QString(299, 'a'));
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText("bcd");
    EXPECT_EQ(memo->toPlainText(), QString(299, 'a') + "b");
}

TEST_F(BuildingWizardTest, TheCustomiseButtonsOpenTheirDialogs)
{
    const struct {
        const char* button;
        const char* dialog;
    } cases[] = {{"CustomizeSettingButton", "BuildSettingDlg"},
                 {"CustomizePreviewButton", "BuildingPreviewDlg"}};
    for (const auto& c : cases) {
        QString shown;
        // The handler records the modal dialog's name and rejects it, so the click returns and the
        // next case can run.
        whenModal([&shown](QDialog* d) {
            shown = d->objectName();
            d->reject();
        });
        click(wizard.get(), c.button);
        EXPECT_EQ(shown, c.dialog);
    }
}

} // namespace
} // namespace gf::test

namespace gf::test
{
namespace
{

// For Windows on page 2: remembered in the project, the build takes the Windows player, and a
// wizard opened again starts with the choice. A project without the key builds for Linux.
TEST_F(BuildingWizardTest, TheTargetSystemIsChosenAndRemembered)
{
    // A player image with its own marker in SSW.dat, so startsWith can show that a Windows build
    // took that file.
    const QByteArray windowsPlayer =
        QByteArray("MZ-stand-in-windows-player ") + QByteArray(90, 'W');
    dirs.writeFile(QStringLiteral("program/SSW.dat"), packStub(windowsPlayer));
    EXPECT_TRUE(child<QRadioButton>(wizard.get(), "LinuxTargetRadioButton")->isChecked());
    // The model is marked unmodified first, so the check after the click shows that choosing the
    // system is what marked it modified.
    model->setModified(false);

    const QString scr = dirs.path("out/windows.scr");
    toPage2(scr);
    click(wizard.get(), "WindowsTargetRadioButton");
    EXPECT_EQ(model->store().readString("Build", "Target"), "windows");
    EXPECT_TRUE(model->isModified());
    ASSERT_TRUE(build());
    EXPECT_TRUE(readFile(scr).startsWith(windowsPlayer));

    // A second wizard on the same model reads the stored target, and changing it there writes the
    // store again.
    BuildingWizard again(*model);
    EXPECT_TRUE(child<QRadioButton>(&again, "WindowsTargetRadioButton")->isChecked());
    child<QRadioButton>(&again, "LinuxTargetRadioButton")->setChecked(true);
    EXPECT_EQ(model->store().readString("Build", "Target"), "linux");
}

// "Sign with a certificate" is offered for Windows programs: its fields show when it is ticked,
// Next waits for a certificate (and a key for a certificate file), and the screen saver is
// signed with the password typed; a wrong one stops the build with the reason and no file.
TEST_F(BuildingWizardTest, AWindowsScreenSaverIsSignedWithTheCertificateChosen)
{
    // Signing needs a real Windows program, so SSW.dat holds one instead of a marked image.
    dirs.writeFile(QStringLiteral("program/SSW.dat"),
                   packStub(QByteArray::fromStdString(windowsProgram())));
    QDir().mkpath(dirs.path("certificate"));
    const TestCertificate c = makeTestCertificate(dirs.path("certificate"));
    ASSERT_FALSE(c.pkcs12.isEmpty());
    const QString scr = dirs.path("out/signed.scr");
    toPage2(scr);
    auto* panel = child<QWidget>(wizard.get(), "SigningPanel");
    auto* sign = child<QCheckBox>(wizard.get(), "SignCheckBox");
    auto* fields = child<QWidget>(wizard.get(), "SigningFields");
    // The signing panel is enabled only when the target is Windows and the type is not video.
    click(wizard.get(), "LinuxTargetRadioButton");
    EXPECT_FALSE(panel->isEnabled());
    click(wizard.get(), "WindowsTargetRadioButton");
    EXPECT_TRUE(panel->isEnabled());
    // A video is not signed.
    click(wizard.get(), "VideoTypeRadioButton");
    EXPECT_FALSE(panel->isEnabled());
    click(wizard.get(), "ScrTypeRadioButton");
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(fields->isHidden());
    sign->setChecked(true);
    EXPECT_FALSE(fields->isHidden());
    EXPECT_FALSE(enabled("NextButton"));

    // A certificate file needs its key; a .pfx carries it.
    prompts().answerOpen({c.certificate});
    click(wizard.get(), "CertificateButton");
    EXPECT_TRUE(enabled("KeyEdit"));
    EXPECT_FALSE(enabled("NextButton"));
    prompts().answerOpen({c.pkcs12});
    click(wizard.get(), "CertificateButton");
    EXPECT_FALSE(enabled("KeyEdit"));
    EXPECT_TRUE(enabled("NextButton"));

    auto* password = child<QLineEdit>(wizard.get(), "PasswordEdit");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->setText(QStringLiteral("not the password"));
    // A wrong password makes the build fail with a message that names the certificate file and the
    // reason, and no output file is written.
    EXPECT_FALSE(build());
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_TRUE(prompts().boxes[0].text.startsWith("Cannot sign with " + c.pkcs12))
        << prompts().boxes[0].text.toStdString();
    EXPECT_TRUE(prompts().boxes[0].text.contains("Wrong password"));
    EXPECT_FALSE(QFileInfo::exists(scr));

    prompts().clear();
    // Back returns to page 2, where the password is changed before building again.
    click(wizard.get(), "BackButton");
    password->setText(QStringLiteral("a test's own password"));
    ASSERT_TRUE(build());
    int code = 0;
    // The signature is checked with osslsigncode against the test CA, and both the exit code and
    // the reported result must say it is valid.
    const QString said = runProgram(
        QStringLiteral("osslsigncode"),
        {QStringLiteral("verify"), QStringLiteral("-CAfile"), c.caCertificate, scr}, &code);
    EXPECT_EQ(code, 0) << said.toStdString();
    EXPECT_TRUE(said.contains("Signature verification: ok")) << said.toStdString();
}

// Page 2: the texts under the two program types name the chosen system's folder, and a video,
// which plays anywhere, leaves the choice of system greyed.
TEST_F(BuildingWizardTest, PageTwoNamesTheChosenSystemsFolderAndGreysTheSystemForAVideo)
{
    check("CustomizeSettingCheckBox", true);
    check("CustomizePreviewCheckBox", true);
    click(wizard.get(), "NextButton");
    auto* scrText = child<QLabel>(wizard.get(), "ScrTypeLabel");
    auto* exeText = child<QLabel>(wizard.get(), "ExeTypeLabel");
    struct Case {
        const char* target;
        const char* folder;
    };
    for (const Case& c : {Case{"WindowsTargetRadioButton", "the Windows folder"},
                          Case{"LinuxTargetRadioButton", "~/.local/share/screensavers"}}) {
        SCOPED_TRACE(c.target);
        click(wizard.get(), c.target);
        EXPECT_TRUE(scrText->text().contains(c.folder)) << scrText->text().toStdString();
        EXPECT_TRUE(exeText->text().contains(c.folder)) << exeText->text().toStdString();
        // "Windows" appears in the text only when the Windows target is chosen.
        EXPECT_EQ(scrText->text().contains("Windows"), QByteArray(c.target).startsWith("Windows"));
    }
    EXPECT_EQ(scrText->text(), "A stand alone screen saver (.scr) is a single file, ready to "
                               "placed in the screen savers folder (~/.local/share/screensavers) "
                               "and started by xscreensaver.");
    // Video is clicked twice, with other types in between, so the system buttons are shown to be
    // disabled and enabled again.
    for (const char* type : {"VideoTypeRadioButton", "ExeTypeRadioButton", "VideoTypeRadioButton",
                             "ScrTypeRadioButton"}) {
        SCOPED_TRACE(type);
        click(wizard.get(), type);
        const bool video = wizard->makesVideo();
        EXPECT_EQ(enabled("WindowsTargetRadioButton"), !video);
        EXPECT_EQ(enabled("LinuxTargetRadioButton"), !video);
    }
}

// The keyboard reaches the choice of system; the installer's fields have names of their own;
// F1 asks for the manual.
TEST_F(BuildingWizardTest, TheKeyboardReachesEveryChoiceAndF1AsksForTheManual)
{
    toPage2(dirs.path("out/keys.scr"));
    wizard->show();
    wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
    auto* forWindows = child<QRadioButton>(wizard.get(), "WindowsTargetRadioButton");
    auto* forLinux = child<QRadioButton>(wizard.get(), "LinuxTargetRadioButton");
    child<QWidget>(wizard.get(), "ScrTypeRadioButton")->setFocus();
    QStringList path;
    // Up to 8 Tabs, stopping at either system button. The names passed on the way are collected
    // and shown if neither is reached.
    for (int n = 0; n < 8 && QApplication::focusWidget() != forWindows &&
                    QApplication::focusWidget() != forLinux;
         ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        path << QApplication::focusWidget()->objectName();
    }
    auto* focused = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    ASSERT_TRUE(focused == forWindows || focused == forLinux) << path.join(" ").toStdString();
    // Space takes the one with the focus, an arrow key the other.
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_TRUE(focused->isChecked());
    const bool windows = focused == forWindows;
    EXPECT_EQ(model->store().readString("Build", "Target"), windows ? "windows" : "linux");
    QTest::keyClick(focused, windows ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_TRUE((windows ? forLinux : forWindows)->isChecked());
    EXPECT_EQ(model->store().readString("Build", "Target"), windows ? "linux" : "windows");

    // Gives the accessible name of a widget, or empty text when it has no accessible interface.
    auto spoken = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(spoken(child<QWidget>(wizard.get(), "TitleEdit")), "Title");
    EXPECT_EQ(spoken(child<QWidget>(wizard.get(), "MessageMemo")), "Message");

    QSignalSpy help(wizard.get(), &BuildingWizard::helpRequested);
    // F1 emits helpRequested exactly once.
    QTest::keyClick(wizard.get(), Qt::Key_F1);
    EXPECT_EQ(help.count(), 1);
}

// "Video (.mp4)" makes the show into a video through ffmpeg, opens it in the desktop's player
// when asked, and can be cancelled while it is made, leaving no file.
TEST_F(BuildingWizardTest, AVideoIsMadeOpenedOrCancelledLeavingNothing)
{
    // The test needs ffmpeg and is skipped when ffmpeg cannot be found.
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed (scripts/install-deps.sh installs it)";
    check("CustomizeSettingCheckBox", true);
    check("CustomizePreviewCheckBox", true);
    click(wizard.get(), "NextButton");
    click(wizard.get(), "VideoTypeRadioButton");
    EXPECT_TRUE(wizard->makesVideo());
    const QString mp4 = dirs.path("videos/the show.mp4");
    prompts().answerSave(dirs.path("videos/the show.scr"));
    click(wizard.get(), "SpeedButton1");
    // The .scr name from the dialog is given the video's .mp4 extension.
    EXPECT_EQ(output(), mp4);

    // Cancelled at once: back on page 2, nothing written.
    {
        QSignalSpy finished(wizard.get(), &BuildingWizard::buildFinished);
        click(wizard.get(), "NextButton");
        ASSERT_EQ(wizard->currentPage(), 4);
        // The video starts on the next turn of the event loop.
        QCoreApplication::processEvents();
        ASSERT_TRUE(wizard->isBuilding());
        EXPECT_TRUE(enabled("CancelButton"));
        // Cancelling during the video build returns to page 2 with a failed result. It leaves no
        // file in the folder and shows no message.
        click(wizard.get(), "CancelButton");
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_FALSE(finished.first().first().toBool());
        EXPECT_EQ(wizard->currentPage(), 2);
        EXPECT_TRUE(QDir(dirs.path("videos")).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(prompts().boxes.isEmpty());
    }

    ASSERT_TRUE(build());
    EXPECT_TRUE(QFileInfo(mp4).size() > 0);
    // No .part file is left once the video is complete.
    EXPECT_FALSE(QFileInfo::exists(mp4 + ".part"));
    click(wizard.get(), "NextButton");
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    // Next opens the video through the shell, rather than starting it as a program.
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(mp4));
    EXPECT_TRUE(shell.started.isEmpty());
}

// "Web page (.html)" makes the show into one page (here from a stand-in page without the
// runtime), skips the installer's page, leaves the system alone, offers Cancel while it is made
// and opens the page in the desktop's browser when asked.
TEST_F(BuildingWizardTest, AWebPageIsMadeAndOpenedInTheBrowser)
{
    // A page template containing the title, show and data markers, from which the web page build
    // makes its output.
    dirs.writeFile(QStringLiteral("program/webpage.dat"),
                   packStub("<title><!--GF-TITLE--></title><script><!--GF-SHOW--></script>"
                            "<!--GF-DATA--></html>"));
    check("CustomizeSettingCheckBox", true);
    check("CustomizePreviewCheckBox", true);
    click(wizard.get(), "NextButton");
    click(wizard.get(), "WebPageTypeRadioButton");
    EXPECT_TRUE(wizard->makesWebPage());
    // A web page leaves the system buttons disabled.
    EXPECT_FALSE(enabled("WindowsTargetRadioButton"));
    const QString html = dirs.path("pages/the show.html");
    prompts().answerSave(dirs.path("pages/the show.scr"));
    click(wizard.get(), "SpeedButton1");
    EXPECT_EQ(output(), html);

    // Cancel is offered while the page is made (a stopped build leaves nothing: the web page
    // tests); here it runs to its end.
    QSignalSpy finished(wizard.get(), &BuildingWizard::buildFinished);
    click(wizard.get(), "NextButton");
    ASSERT_EQ(wizard->currentPage(), 4);
    QCoreApplication::processEvents();
    // The page may be finished before this check, so Cancel is checked only while the build is
    // still running.
    if (wizard->isBuilding()) {
        EXPECT_TRUE(enabled("CancelButton"));
    }
    // The spy may already hold the result, and waiting only when it is empty keeps a quick build
    // from timing out.
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60000));
    ASSERT_TRUE(finished.first().first().toBool());
    const QByteArray page = readFile(html);
    // The title marker became "Untitled Screen Saver" and the show marker became JSON that starts
    // with a size.
    EXPECT_TRUE(page.startsWith("<title>Untitled Screen Saver</title><script>{\"size\":"))
        << page.left(200).toStdString();
    EXPECT_TRUE(page.contains("<script type=\"application/octet-stream\" id=\"gf-data-0\">"));
    EXPECT_TRUE(page.endsWith("</html>"));
    EXPECT_FALSE(QFileInfo::exists(html + ".part"));
    click(wizard.get(), "NextButton");
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(html));
    EXPECT_TRUE(shell.started.isEmpty());
}

} // namespace
} // namespace gf::test
