// Tip of the day, the about box, the help manual, and the main window's loose ends.
#include "app/mainwindow.h"
#include "app/startupstate.h"
#include "glimmerfold/version.h"
#include "misc/aboutdialog.h"
#include "misc/tipform.h"
#include "misc/webaddresses.h"
#include "platform/prompts.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/scenelist.h"
#include "scenes/scenelistview.h"
#include "scenes/scenetexts.h"
#include "tests/app/modaldialogs.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace gf::test
{
namespace
{

// Every modal dialog of test_app is closed at once unless a test installs its own runner.
class CloseModalDialogs : public ::testing::Environment
{
public:
    // setModalRunner installs the runner for the whole test binary. The lambda rejects the dialog
    // and returns its result, which is then QDialog::Rejected, so no dialog waits for input.
    void SetUp() override
    {
        setModalRunner([](QDialog& dialog) {
            dialog.reject();
            return dialog.result();
        });
    }
};
// A namespace-scope initializer registers the environment before the tests run; gtest takes
// ownership of the object.
const ::testing::Environment* const g_closeModalDialogs =
    ::testing::AddGlobalTestEnvironment(new CloseModalDialogs);

class MiscTest : public FoldersTest
{
protected:
    RecordingShell shell;
    // Writes the text as program/tips.txt and returns the path, so each TipForm reads its tips
    // from the test folder.
    QString tips(const QByteArray& text) { return dirs.writeFile("program/tips.txt", text); }
};

// --- Tip of the day ---

TEST_F(MiscTest, AMissingTipsFileShowsNoTipsAvailableWithNextDisabled)
{
    // No tips file was written, so the form falls back to a single placeholder tip and disables
    // Next.
    TipForm form(dirs.path("program/tips.txt"), runsIniPath());
    EXPECT_EQ(form.windowTitle(), "Tip of the Day");
    EXPECT_EQ(form.tips(), QStringList{"No tips available !"});
    EXPECT_EQ(form.shownText(), "No tips available !");
    EXPECT_FALSE(form.nextButton()->isEnabled());
    EXPECT_TRUE(form.showAtStartBox()->isChecked());
    EXPECT_EQ(form.showAtStartBox()->text(), "Show tips at startup");
    EXPECT_EQ(form.findChild<QLabel*>("Heading")->text(), "Did you know...");

    // A file holding only blank and whitespace lines counts as no tips and gives the same
    // placeholder.
    TipForm empty(tips("\n  \r\n"), runsIniPath());
    EXPECT_EQ(empty.shownText(), "No tips available !");
    EXPECT_FALSE(empty.nextButton()->isEnabled());
}

TEST_F(MiscTest, OneTipIsShownWithNextDisabled)
{
    // The CRLF ending is stripped from the shown tip.
    TipForm form(tips("Drag a card onto another to move it.\r\n"), runsIniPath());
    EXPECT_EQ(form.shownText(), "Drag a card onto another to move it.");
    EXPECT_FALSE(form.nextButton()->isEnabled());
}

TEST_F(MiscTest, NextDrawsAnyOfManyTipsAtRandom)
{
    // The empty line between two and three is dropped, which leaves three tips.
    TipForm form(tips("one\ntwo\n\nthree\n"), runsIniPath());
    EXPECT_EQ(form.tips(), (QStringList{"one", "two", "three"}));
    ASSERT_TRUE(form.nextButton()->isEnabled());
    QSet<QString> seen{form.shownText()};
    // Sixty draws make a missed tip very unlikely. If each draw is uniform over three tips, the
    // chance that one never appears is at most 3*(2/3)^60, below 1e-10.
    for (int i = 0; i < 60; ++i) {
        form.nextButton()->click();
        EXPECT_TRUE(form.tips().contains(form.shownText()));
        // tipIndex must always point at the text on show.
        EXPECT_EQ(form.shownText(), form.tips()[form.tipIndex()]);
        seen.insert(form.shownText());
    }
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(MiscTest, UntickingAndClosingWithTheCloseBoxStopsTheStartTipButNotTheMenu)
{
    tips("a tip\nanother tip\n");
    ModalDialogs dialogs;
    Project project;
    {
        // The first start shows the tip at its first activation; it is unticked there and the
        // window's close box closes it.
        dialogs.onShow = [](QDialog& d) {
            d.findChild<QCheckBox*>("ShowAtStart")->setChecked(false);
            d.close();
        };
        MainWindow form(project);
        // Activated twice, yet only one TipForm is recorded.
        form.activated();
        form.activated();
        EXPECT_EQ(dialogs.shown, QStringList{"TipForm"});
    }
    EXPECT_TRUE(readFile(runsIniPath()).contains("[Tip]"));
    // The unticked box is stored as ShowAtStart=0, and showTipAtStart() reads it back as false.
    EXPECT_EQ(IniStore(runsIniPath()).readString("Tip", "ShowAtStart", "?"), "0");
    EXPECT_FALSE(showTipAtStart());

    dialogs.shown.clear();
    dialogs.onShow = nullptr;
    // A second window reading the same Runs.ini skips the start tip, but the menu command still
    // shows the form.
    MainWindow next(project);
    next.activated();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    next.actions().tipOfTheDay->trigger();
    EXPECT_EQ(dialogs.shown, QStringList{"TipForm"});
    // Closing it ticked writes 1 again, by the Close button too.
    dialogs.onShow = [](QDialog& d) {
        d.findChild<QCheckBox*>("ShowAtStart")->setChecked(true);
        d.findChild<QPushButton*>("CloseBtn")->click();
    };
    // Ticked and then closed with CloseBtn, ShowAtStart goes back to 1.
    next.actions().tipOfTheDay->trigger();
    EXPECT_EQ(IniStore(runsIniPath()).readString("Tip", "ShowAtStart", "?"), "1");
}

TEST_F(MiscTest, TheShippedTipsAreManyAndBesideTheBuiltProgram)
{
    // GLIMMERFOLD_BIN names the built program. Pointing the program folder at its directory checks
    // the tips and manual that sit next to it.
    const QString bin = QFileInfo(QStringLiteral(GLIMMERFOLD_BIN)).absolutePath();
    Folders f = folders();
    f.program = bin + "/";
    setFolders(f);
    EXPECT_EQ(tipsFilePath(), bin + "/tips.txt");
    TipForm form(tipsFilePath(), runsIniPath());
    // The shipped tips file holds at least 20 tips.
    EXPECT_GE(form.tips().size(), 20);
    EXPECT_TRUE(QFileInfo::exists(helpManualPath()));
    EXPECT_EQ(helpManualPath(), bin + "/help/index.html");
}

TEST_F(MiscTest, TipsAndHelpAreFoundInTheInstalledDataFolderToo)
{
    // The program folder has no tips or manual here, so both lookups must find the copies under
    // share/glimmerfold. Canonical paths are compared so that differing spellings of the same file
    // still match.
    const QString tipsFile = dirs.writeFile("share/glimmerfold/tips.txt", "installed tip\n");
    const QString help = dirs.writeFile("share/glimmerfold/help/index.html", "<html/>");
    EXPECT_EQ(QFileInfo(tipsFilePath()).canonicalFilePath(),
              QFileInfo(tipsFile).canonicalFilePath());
    EXPECT_EQ(QFileInfo(helpManualPath()).canonicalFilePath(), QFileInfo(help).canonicalFilePath());
}

// --- About ---

TEST_F(MiscTest, AboutShowsTheVersionStringAndOpensTheWebPage)
{
    // Built on its own, without the main window, to check its fixed texts and window flags.
    AboutDialog box;
    EXPECT_EQ(box.windowTitle(), "About Glimmerfold");
    EXPECT_EQ(box.findChild<QLabel*>("Panel2")->text(),
              QStringLiteral("Glimmerfold Version ") + QString::fromLatin1(kVersion));
    EXPECT_EQ(AboutDialog::versionText(), "Glimmerfold Version 1.2");
    EXPECT_EQ(AboutDialog::banner().size(), QSize(345, 129));
    // The title bar has neither a close button nor a system menu, so Escape, checked below, is the
    // way to close it.
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(box.findChild<QLabel*>("Label3")->text().contains(QString::fromLatin1(kHomePage)));

    // Emitting linkActivated directly has the same effect as a click on the link, and the home
    // page URL must reach the shell.
    emit box.findChild<QLabel*>("Label3")->linkActivated(QString::fromLatin1(kHomePage));
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl(QString::fromLatin1(kHomePage)));

    // Escape closes it, with the cancel result of Close.
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

TEST_F(MiscTest, TheAboutCommandShowsTheAboutBox)
{
    // The about command's dialog is recorded under the object name AboutDlg.
    ModalDialogs dialogs;
    Project project;
    MainWindow form(project);
    form.actions().about->trigger();
    EXPECT_EQ(dialogs.shown, QStringList{"AboutDlg"});
}

// --- Help ---

TEST_F(MiscTest, HelpOpensTheManualsFirstPageOrNamesTheMissingPath)
{
    Project project;
    MainWindow form(project);
    // No help/index.html exists yet: nothing is opened, and one box names the path that is
    // missing.
    form.actions().helpContents->trigger();
    EXPECT_TRUE(shell.opened.isEmpty());
    ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
    EXPECT_EQ(scriptedPrompts().boxes[0].text,
              "The help manual is not installed: " + folders().program +
                  "help/index.html was not found.");

    const QString index = dirs.writeFile("program/help/index.html", "<html/>");
    form.actions().helpContents->trigger();
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(index));
    EXPECT_EQ(scriptedPrompts().boxes.size(), 1);
    // The browser showed it: nothing more is said.
    ASSERT_EQ(shell.watched.size(), 1);
    // Watched launch 0 finishes with 0 and no output, and the box count stays at 1.
    shell.finishWatched(0, 0);
    EXPECT_EQ(scriptedPrompts().boxes.size(), 1);

    // A browser that fails to start: an error names the manual and what the browser said.
    form.actions().helpContents->trigger();
    ASSERT_EQ(shell.watched.size(), 2);
    // Watched launch 1 finishes with 3 and one line of output; the message quotes that output
    // without its trailing newline.
    shell.finishWatched(1, 3, "firefox: cannot open display\n");
    ASSERT_EQ(scriptedPrompts().boxes.size(), 2);
    EXPECT_EQ(scriptedPrompts().boxes[1].kind, Prompts::Kind::Critical);
    EXPECT_EQ(scriptedPrompts().boxes[1].text,
              "The help manual " + index +
                  " could not be opened: the web browser did not start (firefox: cannot open "
                  "display). You can open it in a web browser.");
    scriptedPrompts().clear();

    // A desktop without an opener: the user reads where the manual is.
    shell.result = false;
    form.actions().helpContents->trigger();
    ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
    EXPECT_EQ(scriptedPrompts().boxes[0].text,
              "The help manual could not be opened: this desktop has no program to show it. You "
              "can open " +
                  index + " in a web browser.");
}

// --- Loose ends ---

TEST_F(MiscTest, FileDialogFiltersShowEachLabelOnceWithWorkingPatterns)
{
    // The pipe-separated dialog filter becomes Qt's ";;" form, with each label followed once by
    // its patterns in parentheses.
    EXPECT_EQ(toQtFilter(scenetext::PictureDialogFilter),
              "All Formats(*.gif *.jpg *.jpeg *.bmp *.png *.webp *.tif *.tiff *.heic *.heif "
              "*.avif);;GIF Image (*.gif);;JPEG Image (*.jpg *.jpeg);;Bitmaps (*.bmp);;"
              "PNG Image (*.png);;WebP Image (*.webp);;TIFF Image (*.tif *.tiff);;"
              "HEIC Image (*.heic *.heif);;AVIF Image (*.avif)");
    // A label that already ends in its parenthesised patterns is kept as it is and gets no second
    // group.
    EXPECT_EQ(toQtFilter("Screensaver Project(*.sca)|*.sca"), "Screensaver Project(*.sca)");
    // A bare label gets its semicolon-separated patterns appended in parentheses, separated by
    // spaces.
    EXPECT_EQ(toQtFilter("Pictures|*.png;*.gif"), "Pictures (*.png *.gif)");
    // The patterns as Qt's file dialog takes them: the last "(...)", split at spaces.
    const QRegularExpression qtFilter(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    const QStringList lines = toQtFilter(scenetext::PictureDialogFilter).split(";;");
    const auto m = qtFilter.match(lines[0]);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(2).split(' ', Qt::SkipEmptyParts),
              (QStringList{"*.gif", "*.jpg", "*.jpeg", "*.bmp", "*.png", "*.webp", "*.tif",
                           "*.tiff", "*.heic", "*.heif", "*.avif"}));
    // One opening parenthesis per line, so no label carries its patterns twice.
    for (const QString& line : lines)
        EXPECT_EQ(line.count('('), 1) << line.toStdString();
}

class ListScrollTest : public MiscTest
{
protected:
    // Saves a 16x12 BMP under pics/ so that addPictures has a real image to load.
    QString picture(const QString& name)
    {
        const QString path = dirs.path("pics/" + name);
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, "BMP");
        return path;
    }
    // A list of n scenes scrolled to its end.
    void fillAndScrollDown(MainWindow& form, int n)
    {
        QStringList files;
        for (int i = 0; i < n; ++i)
            files << picture(QStringLiteral("p%1.bmp").arg(i));
        form.addPictures(files);
        // Lets the list's new height reach the scroll area before the bar is read; with 40 or 25
        // scenes the list must be taller than the view.
        QApplication::processEvents();
        QScrollBar* bar = form.findChild<QScrollArea*>("ScrollBox1")->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        ASSERT_GT(bar->value(), 0);
    }
    static QScrollBar* bar(MainWindow& form)
    {
        return form.findChild<QScrollArea*>("ScrollBox1")->verticalScrollBar();
    }
    static int expectedMaximum(MainWindow& form)
    {
        auto* box = form.findChild<QScrollArea*>("ScrollBox1");
        // List height minus viewport height, never below 0. For example, a list 200 pixels shorter
        // than the view gives 0.
        return std::max(0, form.listView()->height() - box->viewport()->height());
    }
};

TEST_F(ListScrollTest, NewShowsTheListFromTheTop)
{
    Project project;
    MainWindow form(project);
    form.show();
    fillAndScrollDown(form, 40);
    // Marked clean so that newProject asks no question.
    project.setModified(false);
    form.newProject();
    EXPECT_EQ(bar(form)->value(), 0);
    EXPECT_EQ(bar(form)->maximum(), expectedMaximum(form));
}

TEST_F(ListScrollTest, OpenShowsTheListFromTheTop)
{
    Project project;
    MainWindow form(project);
    form.show();
    fillAndScrollDown(form, 40);
    const QString saved = dirs.path("forty.sca");
    // Supplies the file name that saveProjectAs asks for.
    scriptedPrompts().answerSave(saved);
    form.saveProjectAs();
    form.newProject();
    // The second list is scrolled down too, so opening must reset the position rather than keep
    // it.
    fillAndScrollDown(form, 25);
    project.setModified(false);
    form.openProjectByPath(saved, true);
    EXPECT_EQ(form.scenes().count(), 40);
    EXPECT_EQ(bar(form)->value(), 0);
    EXPECT_EQ(bar(form)->maximum(), expectedMaximum(form));
}

TEST_F(MiscTest, AMaximiseTheWindowManagerDoesIsTakenBack)
{
    Project project;
    MainWindow form(project);
    // The window offers no maximise button.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    form.show();
    // A maximise requested from outside the window. Two processEvents passes let the state change
    // and the window's response both run before the check.
    form.setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
}

TEST_F(MiscTest, TheFirstStartRegistersTheIconsTheEntriesName)
{
    Project project;
    MainWindow form(project);
    const QString base = folders().userDesktop;
    // The desktop entry names the icon glimmerfold, the MIME package names the project type's
    // icon, and each file from iconThemeFiles() must exist under icons/hicolor.
    EXPECT_TRUE(
        readFile(base + "applications/glimmerfold.desktop").contains("\nIcon=glimmerfold\n"));
    EXPECT_TRUE(readFile(base + "mime/packages/glimmerfold-sca.xml")
                    .contains("<icon name=\"application-x-glimmerfold-project\"/>"));
    for (const QString& icon : iconThemeFiles())
        EXPECT_TRUE(QFileInfo::exists(base + "icons/hicolor/" + icon)) << icon.toStdString();
    // The 48x48 mimetype icon must load as an image of exactly that size.
    const QImage png(base + "icons/hicolor/48x48/mimetypes/application-x-glimmerfold-project.png");
    EXPECT_EQ(png.size(), QSize(48, 48));
    EXPECT_FALSE(form.windowIcon().isNull());
}

// With GLIMMERFOLD_SCREENSHOTS=DIR, writes the pictures of docs/: the tip, the about box and
// the help manual's first page (as Qt's rich-text browser draws it; a web browser draws the
// same HTML with its own fonts).
TEST_F(MiscTest, Screenshots)
{
    // Skipped unless the variable names an output folder.
    const QString out = qEnvironmentVariable("GLIMMERFOLD_SCREENSHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set GLIMMERFOLD_SCREENSHOTS=DIR to write the screenshots";
    const QString bin = QFileInfo(QStringLiteral(GLIMMERFOLD_BIN)).absolutePath();
    Folders f = folders();
    // Points the program folder at the build, so the real tips file and manual are drawn.
    f.program = bin + "/";
    setFolders(f);
    TipForm tip(tipsFilePath(), runsIniPath());
    tip.show();
    QApplication::processEvents();
    EXPECT_TRUE(tip.grab().save(out + "/tip-of-the-day.png"));
    AboutDialog about;
    about.show();
    QApplication::processEvents();
    EXPECT_TRUE(about.grab().save(out + "/about.png"));
    QTextBrowser help;
    // The search path lets the manual's relative links and images resolve.
    help.setSearchPaths({bin + "/help"});
    help.setSource(QUrl::fromLocalFile(helpManualPath()));
    help.resize(760, 900);
    help.show();
    QApplication::processEvents();
    EXPECT_TRUE(help.grab().save(out + "/help-contents.png"));
}

} // namespace
} // namespace gf::test
