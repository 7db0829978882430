// The setting-dialog and preview-monitor customisation dialogs.
#include "output/previewcustomizationdialog.h"
#include "output/settingcustomizationdialog.h"
#include "platform/folders.h"
#include "platform/wholefile.h"
#include "project/readmetext.h"
#include "project/workingfiles.h"
#include "tests/output/outputwindows_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace gf::test
{
namespace
{

using namespace gf::ini;

// Tests of the setting-dialog and preview-monitor customisation dialogs run against a project
// model. Each dialog fills its widgets from the project store when it is built. Picture and text
// loads go through the prompts fixture, which answers the next open dialog with a queued file and
// records any message boxes. OK writes the setting keys in a fixed order and the readme text to
// the model's readme file. Cancel, or a readme write that fails, leaves the project file, the
// readme and the modified flag as they were.
class CustomizationTest : public OutputWindowsTest
{
protected:
    // Widgets are found by object name, so renaming one in a dialog breaks these helpers.
    QString memo(const QWidget* d) { return child<QPlainTextEdit>(d, "ReadmeEdit")->toPlainText(); }
    QString edit(const QWidget* d, const char* name) { return child<QLineEdit>(d, name)->text(); }
    void type(const QWidget* d, const char* name, const QString& text)
    {
        child<QLineEdit>(d, name)->setText(text);
    }
    // A label shows a picture only once a non-null pixmap has been set on it.
    bool hasPicture(const QWidget* d, const char* name)
    {
        return !child<QLabel>(d, name)->pixmap().isNull();
    }
    QString setting(const QString& key)
    {
        // Setting-dialog values are always read from the CustomizeSettingDlg section of the store.
        return store().readString(section::CustomizeSettingDlg, key);
    }
};

TEST_F(CustomizationTest, ANewProjectShowsTheDefaults)
{
    SettingCustomizationDialog d(*model);
    EXPECT_EQ(d.windowTitle(), "Customize Setting Dialog");
    EXPECT_EQ(child<QTabWidget>(&d, "PageControl1")->currentIndex(), 0);
    // "&&" is how a literal ampersand is written in a Qt label, so the tab reads "Banner & Link".
    EXPECT_EQ(child<QTabWidget>(&d, "PageControl1")->tabText(0), "Banner && Link");
    const struct {
        const char* edit;
        QString text;
    } cases[] = {{"ScreensaverNameEdit", "Untitled Screen Saver"},
                 {"AuthorEdit", "NONAME USER"},
                 {"CompanyEdit", "NONAME COMPANY"},
                 {"WebsiteEdit", DefaultWebsite},
                 {"BannerLinkEdit", DefaultBannerLink}};
    for (const auto& c : cases)
        EXPECT_EQ(edit(&d, c.edit), c.text) << c.edit;
    EXPECT_TRUE(child<QCheckBox>(&d, "BannerLinkCheckBox")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(&d, "BannerLinkEdit")->isEnabled());
    // A new project has no readme file yet, so the memo shows the dialog's initial text.
    EXPECT_EQ(memo(&d), SettingCustomizationDialog::initialReadmeText());
    EXPECT_FALSE(hasPicture(&d, "BannerImage"));
    // The picture labels keep fixed sizes: 415 by 63 for the banner and 152 by 112 for the
    // preview.
    EXPECT_EQ(child<QLabel>(&d, "BannerImage")->size(), QSize(415, 63));

    PreviewCustomizationDialog p(*model);
    EXPECT_EQ(p.windowTitle(), "Customize Preview Monitor");
    EXPECT_FALSE(hasPicture(&p, "PreviewWindowImage"));
    EXPECT_EQ(child<QLabel>(&p, "PreviewWindowImage")->size(), QSize(152, 112));
    EXPECT_EQ(edit(&p, "PreviewLinkEdit"), DefaultPreviewLink);
}

TEST_F(CustomizationTest, OkWritesTheSettingKeysInOrderAndTheReadme)
{
    const QString banner = picture("banner.bmp", Qt::green, 415, 63);
    SettingCustomizationDialog d(*model);
    // The queued path answers the open prompt that Button1 raises to load the banner.
    prompts().answerOpen({banner});
    click(&d, "Button1");
    EXPECT_TRUE(hasPicture(&d, "BannerImage"));
    child<QCheckBox>(&d, "BannerLinkCheckBox")->setChecked(false);
    // Unticking the checkbox disables the link edit, but its text stays.
    EXPECT_FALSE(child<QLineEdit>(&d, "BannerLinkEdit")->isEnabled());
    type(&d, "ScreensaverNameEdit", "Harbour Lights");
    type(&d, "AuthorEdit", "Ana");
    child<QPlainTextEdit>(&d, "ReadmeEdit")->setPlainText("line one\nline two");
    click(&d, "OKButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // The keys come out in this exact order, including lower-case "website" and UsingBannerLink
    // last.
    EXPECT_EQ(store().keys(section::CustomizeSettingDlg),
              QStringList({"ScreensaverName", "BannerFile", "BannerLink", "Author", "Company",
                           "website", "UsingBannerLink"}));
    EXPECT_EQ(setting(key::ScreensaverName), "Harbour Lights");
    EXPECT_EQ(setting(key::BannerFile), banner);
    EXPECT_EQ(setting(key::BannerLink), DefaultBannerLink) << "the link text is kept";
    // The unchecked box is stored as "0".
    EXPECT_EQ(setting(key::UsingBannerLink), "0");
    // The memo's text is written with a trailing newline.
    EXPECT_EQ(readFile(model->readmeTextFile()), QByteArray("line one\nline two\n"));
    EXPECT_TRUE(model->isModified());

    // Opened again, the dialog shows what was stored.
    SettingCustomizationDialog again(*model);
    EXPECT_EQ(edit(&again, "ScreensaverNameEdit"), "Harbour Lights");
    EXPECT_FALSE(child<QLineEdit>(&again, "BannerLinkEdit")->isEnabled());
    EXPECT_TRUE(hasPicture(&again, "BannerImage"));
    EXPECT_EQ(memo(&again), "line one\nline two");

    // An emptied memo leaves no empty readme file behind; the project keeps the name.
    const QString readme = model->readmeTextFile();
    child<QPlainTextEdit>(&again, "ReadmeEdit")->clear();
    click(&again, "OKButton");
    EXPECT_FALSE(QFileInfo::exists(readme));
    EXPECT_EQ(model->readmeTextFile(), readme);
}

TEST_F(CustomizationTest, PreviewOkWritesThePictureAndTheLink)
{
    const QString shot = picture("shot.bmp", Qt::yellow, 200, 150);
    PreviewCustomizationDialog d(*model);
    prompts().answerOpen({shot});
    click(&d, "LoadBitBtn");
    EXPECT_TRUE(hasPicture(&d, "PreviewWindowImage"));
    // The filter is stored as a single string: label and pattern pairs separated by '|'.
    EXPECT_EQ(prompts().openDialogs.last().filter,
              "All Formats(*.gif;*.jpg;*.jpeg;*.bmp)|*.gif;*.jpg;*.jpeg;*.bmp|GIF Image "
              "(*.gif)|*.gif|JPEG Image (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp");
    type(&d, "PreviewLinkEdit", "https://example.com/shots");
    click(&d, "OKButton");
    EXPECT_EQ(store().keys(section::CustomizePreviewDlg),
              QStringList({"PreviewImage", "PreviewLink"}));
    EXPECT_EQ(store().readString(section::CustomizePreviewDlg, key::PreviewImage), shot);
    EXPECT_EQ(store().readString(section::CustomizePreviewDlg, key::PreviewLink),
              "https://example.com/shots");
    EXPECT_TRUE(model->isModified());
}

TEST_F(CustomizationTest, CancelLeavesTheProjectAndTheReadmeAsTheyWere)
{
    const QString shot = picture("shot.bmp");
    const QString text = dirs.writeFile("docs/text.txt", "from a file\r\n");
    // The old readme is written first so the test can show that Cancel does not overwrite it.
    writeWholeFile(model->readmeTextFileToWrite(), "the old readme\n");
    const QByteArray before = readFile(workingProjectFile());
    const struct {
        std::function<QDialog*()> make;
        std::function<void(QDialog*)> edit;
    } cases[] = {
        {[&] { return new SettingCustomizationDialog(*model); },
         [&](QDialog* d) {
             prompts().answerOpen({shot});
             click(d, "Button1");
             prompts().answerOpen({text});
             click(d, "Button2");
             // Loading a text file ending in "\r\n" fills the memo without the line break.
             EXPECT_EQ(memo(d), "from a file");
             type(d, "AuthorEdit", "someone");
         }},
        {[&] { return new PreviewCustomizationDialog(*model); },
         [&](QDialog* d) {
             prompts().answerOpen({shot});
             click(d, "LoadBitBtn");
             type(d, "PreviewLinkEdit", "https://example.com/");
         }},
    };
    // Each dialog is edited through all its inputs and then cancelled. Project file, readme and
    // modified flag must then match what they were before.
    for (const auto& c : cases) {
        std::unique_ptr<QDialog> d(c.make());
        c.edit(d.get());
        click(d.get(), "CancelButton");
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(readFile(workingProjectFile()), before);
        EXPECT_EQ(readFile(model->readmeTextFile()), QByteArray("the old readme\n"));
        EXPECT_FALSE(model->isModified());
    }
}

TEST_F(CustomizationTest, APictureThatDoesNotLoadIsNotStored)
{
    // The file exists but its bytes are not an image, so the load must fail.
    const QString bad = dirs.writeFile("pics/bad.bmp", "not a bitmap");
    const struct {
        std::function<QDialog*()> make;
        const char* load;
        QString section, key;
    } cases[] = {
        {[&] { return new SettingCustomizationDialog(*model); }, "Button1",
         section::CustomizeSettingDlg, key::BannerFile},
        {[&] { return new PreviewCustomizationDialog(*model); }, "LoadBitBtn",
         section::CustomizePreviewDlg, key::PreviewImage},
    };
    for (const auto& c : cases) {
        prompts().clear();
        std::unique_ptr<QDialog> d(c.make());
        prompts().answerOpen({bad});
        click(d.get(), c.load);
        // Exactly one message box reports the failed load, naming the file.
        ASSERT_EQ(prompts().boxes.size(), 1) << c.load;
        EXPECT_TRUE(prompts().boxes[0].text.contains(bad));
        click(d.get(), "OKButton");
        // The failed picture is never stored, so OK writes an empty value.
        EXPECT_EQ(store().readString(c.section, c.key), "") << c.load;
    }
}

TEST_F(CustomizationTest, AStoredPictureThatCannotBeReadIsReportedAndKept)
{
    // The stored path names a file that was never written.
    const QString away = dirs.path("pics/away.bmp");
    store().writeString(section::CustomizePreviewDlg, key::PreviewImage, away);
    PreviewCustomizationDialog d(*model);
    // The failed load is reported as soon as the dialog is built.
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_TRUE(prompts().boxes[0].text.contains(away));
    EXPECT_FALSE(hasPicture(&d, "PreviewWindowImage"));
    click(&d, "OKButton");
    // The unreadable path is kept as it was, not cleared, when OK is pressed.
    EXPECT_EQ(store().readString(section::CustomizePreviewDlg, key::PreviewImage), away);
}

TEST_F(CustomizationTest, AReadmeThatCannotBeWrittenChangesNothing)
{
    // The readme's folder is a file, so nothing can be written there.
    dirs.writeFile("blocked", "a file, not a folder");
    const QString readme = dirs.path("blocked") + "/1.txt";
    model->setReadmeTextFile(readme);
    const QByteArray before = readFile(workingProjectFile());
    SettingCustomizationDialog d(*model);
    // The dialog is shown so that the test can check it is still visible after OK fails.
    d.show();
    type(&d, "AuthorEdit", "someone");
    click(&d, "OKButton");
    ASSERT_EQ(prompts().boxes.size(), 1);
    // A write failure is reported as a critical box whose text begins with the path.
    EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_TRUE(prompts().boxes[0].text.startsWith("Cannot create file " + readme));
    EXPECT_TRUE(d.isVisible()) << "the text stays on screen";
    EXPECT_EQ(readFile(workingProjectFile()), before);
    EXPECT_FALSE(model->isModified());
}

TEST_F(CustomizationTest, ReadmeTextIsReadAsThePlayerReadsIt)
{
    // The project's readme and a loaded text file alike: UTF-8, or Latin-1 when not UTF-8.
    writeWholeFile(model->readmeTextFileToWrite(), "Caf\xe9 cr\xe8me\n");
    SettingCustomizationDialog d(*model);
    EXPECT_TRUE(prompts().boxes.isEmpty());
    EXPECT_EQ(memo(&d), QString::fromUtf8("Caf\u00e9 cr\u00e8me"));
    const struct {
        QByteArray bytes;
        QString memo;
    } cases[] = {
        {"\xef\xbb\xbf\xc2\xa9 1999 Ana\r\n", QString::fromUtf8("\u00a9 1999 Ana")},
        {"\xa9 1999 Ana\r\nline two\r\n", QString::fromUtf8("\u00a9 1999 Ana\nline two")},
    };
    for (const auto& c : cases) {
        prompts().answerOpen({dirs.writeFile("docs/notes.txt", c.bytes)});
        click(&d, "Button2");
        EXPECT_EQ(memo(&d), c.memo);
    }
    click(&d, "OKButton");
    // Whatever the source encoding, the readme is written as UTF-8 with LF line ends and a
    // trailing newline.
    EXPECT_EQ(readFile(model->readmeTextFile()), QByteArray("\xc2\xa9 1999 Ana\nline two\n"));
}

TEST_F(CustomizationTest, AReadmeThatCannotBeWrittenLeavesNoEmptyFileBehind)
{
    SettingCustomizationDialog d(*model);
    d.show();
    // Each é takes two bytes in UTF-8, so kMaxReadmeBytes / 2 of them plus the trailing newline
    // come to 1048577 bytes, one over the limit.
    child<QPlainTextEdit>(&d, "ReadmeEdit")
        ->setPlainText(QString(kMaxReadmeBytes / 2, QChar(0xe9)));
    click(&d, "OKButton");
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_TRUE(d.isVisible());
    // The refused write must not leave an empty .txt file in the program folder.
    EXPECT_TRUE(QDir(folders().program).entryList({"*.txt"}, QDir::Files).isEmpty());
}

TEST_F(CustomizationTest, AReadmeTooLargeIsNeitherLoadedNorWritten)
{
    SettingCustomizationDialog d(*model);
    d.show();
    child<QPlainTextEdit>(&d, "ReadmeEdit")->setPlainText("kept");
    // 1048577 bytes is one byte over the limit, so the file is refused and the memo keeps "kept".
    const QString big = dirs.writeFile("docs/big.txt", QByteArray(kMaxReadmeBytes + 1, 'x'));
    prompts().answerOpen({big});
    click(&d, "Button2");
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_EQ(prompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_EQ(prompts().boxes[0].text, big + " is too large for a readme text: it has 1048577 "
                                             "bytes, a readme text at most 1048576.");
    EXPECT_EQ(memo(&d), "kept");

    // A memo whose file could not be read back is not written, and the dialog stays open.
    writeWholeFile(model->readmeTextFileToWrite(), "the old readme\n");
    prompts().clear();
    child<QPlainTextEdit>(&d, "ReadmeEdit")
        ->setPlainText(QString(kMaxReadmeBytes / 2, QChar(0xe9)));
    click(&d, "OKButton");
    ASSERT_EQ(prompts().boxes.size(), 1);
    // The oversized text is refused before the old readme is touched, which is why it survives
    // below.
    EXPECT_EQ(prompts().boxes[0].text, "Cannot create file " + model->readmeTextFile() +
                                           ": the readme text has 1048577 bytes, a readme text "
                                           "at most 1048576.");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(readFile(model->readmeTextFile()), QByteArray("the old readme\n"));

    // A project's own readme file that is too large is reported, and the initial text shown.
    writeWholeFile(model->readmeTextFileToWrite(), QByteArray(kMaxReadmeBytes + 1, 'x'));
    prompts().clear();
    SettingCustomizationDialog again(*model);
    ASSERT_EQ(prompts().boxes.size(), 1);
    EXPECT_TRUE(prompts().boxes[0].text.startsWith(model->readmeTextFile() + " is too large"));
    EXPECT_EQ(memo(&again), SettingCustomizationDialog::initialReadmeText());
}

TEST_F(CustomizationTest, GoOpensOnlyWebPages)
{
    const struct {
        QString site;
        bool opened;
    } cases[] = {
        {"https://example.com/me", true}, {"file:///etc/passwd", false}, {"/usr/bin/xterm", false}};
    SettingCustomizationDialog d(*model);
    for (const auto& c : cases) {
        // Both recorders are cleared on each pass so that each case's counts stand alone.
        shell.opened.clear();
        prompts().clear();
        type(&d, "WebsiteEdit", c.site);
        click(&d, "GoButton1");
        EXPECT_EQ(shell.opened.size(), c.opened ? 1 : 0) << c.site.toStdString();
        EXPECT_EQ(prompts().boxes.size(), c.opened ? 0 : 1) << c.site.toStdString();
    }
}

} // namespace
} // namespace gf::test
