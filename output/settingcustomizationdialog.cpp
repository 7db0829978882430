/*
 * Edits the settings window of the built screen saver on two tabs: a banner picture with an
 * optional link, and the name, author details and readme text. The constructor builds the widgets
 * and calls load(), which fills them from the project's CustomizeSettingDlg section, using
 * defaults when keys are absent, and from the readme file. accept() calls save(), which first
 * writes or deletes the readme file through writeReadme and then writes all keys in one batch and
 * marks the project modified. An Error shows a message and keeps the dialog open.
 */
#include "output/settingcustomizationdialog.h"

#include "output/picturefield.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/weblink.h"
#include "platform/wholefile.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/readmetext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gf
{

using namespace gf::ini;

// This text appears in the editor when the project has no readme text, or only an empty one.
QString SettingCustomizationDialog::initialReadmeText()
{
    return QStringLiteral("Thank you for choosing this screen saver.\n"
                          "\n"
                          "It was made with Glimmerfold 1.2. To make slide-show\n"
                          "screen savers of your own pictures, visit\n"
                          "https://glimmerfold.example.org/");
}

SettingCustomizationDialog::SettingCustomizationDialog(Project& project, QWidget* parent)
    : QDialog(parent), m_project(project)
{
    setObjectName(QStringLiteral("BuildSettingDlg"));
    setWindowTitle(QStringLiteral("Customize Setting Dialog"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // Banner && Link
    auto* bannerPage = new QWidget;
    auto* bannerGroup = new QGroupBox(QStringLiteral("Setting Dialog Banner"), bannerPage);
    auto* hint = new QLabel(
        QStringLiteral("Add Internet Banner at the top of dialog.(suggested size:415x63)."));
    // The banner field is fixed at 415 × 63, the size the hint above suggests.
    m_banner = new PictureField(QStringLiteral("BannerImage"), QSize(415, 63));
    m_banner->setFrameShape(QFrame::Panel);
    m_banner->setFrameShadow(QFrame::Sunken);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    browse->setObjectName(QStringLiteral("Button1"));
    m_usingBannerLink = new QCheckBox(QStringLiteral("Using Banner Link"));
    m_usingBannerLink->setObjectName(QStringLiteral("BannerLinkCheckBox"));
    m_bannerLink = new QLineEdit;
    m_bannerLink->setObjectName(QStringLiteral("BannerLinkEdit"));
    auto* linkExample = new QLabel(QStringLiteral("(e.g. https://www.example.com/)"));
    linkExample->setEnabled(false);

    auto* bannerLayout = new QVBoxLayout(bannerGroup);
    bannerLayout->addWidget(hint);
    bannerLayout->addWidget(m_banner);
    auto* browseRow = new QHBoxLayout;
    browseRow->addStretch();
    browseRow->addWidget(browse);
    bannerLayout->addLayout(browseRow);
    bannerLayout->addWidget(m_usingBannerLink);
    bannerLayout->addWidget(m_bannerLink);
    bannerLayout->addWidget(linkExample);
    auto* bannerPageLayout = new QVBoxLayout(bannerPage);
    bannerPageLayout->addWidget(bannerGroup);
    bannerPageLayout->addStretch();
    // In a tab title "&&" shows a literal ampersand rather than marking a shortcut key.
    m_pages->addTab(bannerPage, QStringLiteral("Banner && Link"));

    // About && Readme
    auto* aboutPage = new QWidget;
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("ScreensaverNameEdit"));
    auto* authorGroup = new QGroupBox(QStringLiteral("Author Information"));
    m_author = new QLineEdit;
    m_author->setObjectName(QStringLiteral("AuthorEdit"));
    m_company = new QLineEdit;
    m_company->setObjectName(QStringLiteral("CompanyEdit"));
    m_website = new QLineEdit;
    m_website->setObjectName(QStringLiteral("WebsiteEdit"));
    auto* go = new QPushButton(QStringLiteral("&Go"));
    go->setObjectName(QStringLiteral("GoButton1"));
    auto* authorLayout = new QGridLayout(authorGroup);
    authorLayout->addWidget(new QLabel(QStringLiteral("Author:")), 0, 0);
    authorLayout->addWidget(m_author, 0, 1, 1, 2);
    authorLayout->addWidget(new QLabel(QStringLiteral("Company:")), 1, 0);
    authorLayout->addWidget(m_company, 1, 1, 1, 2);
    authorLayout->addWidget(new QLabel(QStringLiteral("Website:")), 2, 0);
    authorLayout->addWidget(m_website, 2, 1);
    authorLayout->addWidget(go, 2, 2);
    auto* readmeGroup = new QGroupBox(QStringLiteral("Readme text"));
    m_readme = new QPlainTextEdit;
    m_readme->setObjectName(QStringLiteral("ReadmeEdit"));
    m_readme->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, the readme's lines appear as they will be saved.
    m_readme->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* loadText = new QPushButton(QStringLiteral("Load from file..."));
    loadText->setObjectName(QStringLiteral("Button2"));
    auto* readmeLayout = new QVBoxLayout(readmeGroup);
    readmeLayout->addWidget(m_readme);
    auto* loadRow = new QHBoxLayout;
    loadRow->addStretch();
    loadRow->addWidget(loadText);
    readmeLayout->addLayout(loadRow);
    auto* aboutLayout = new QVBoxLayout(aboutPage);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Screen Saver Name:")));
    nameRow->addWidget(m_name);
    aboutLayout->addLayout(nameRow);
    aboutLayout->addWidget(authorGroup);
    // Stretch factor 1 gives the readme group all spare height when the dialog grows.
    aboutLayout->addWidget(readmeGroup, 1);
    m_pages->addTab(aboutPage, QStringLiteral("About && Readme"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, m_banner, &PictureField::choose);
    // The link edit is enabled exactly while the box is checked.
    connect(m_usingBannerLink, &QCheckBox::toggled, m_bannerLink, &QLineEdit::setEnabled);
    connect(go, &QPushButton::clicked, this, [this] { openWebAddress(m_website->text()); });
    connect(loadText, &QPushButton::clicked, this, &SettingCustomizationDialog::loadReadmeFromFile);

    load();
}

void SettingCustomizationDialog::load()
{
    // Always opens on the first tab.
    m_pages->setCurrentIndex(0);
    const IniStore& store = m_project.store();
    const QString& s = section::CustomizeSettingDlg;
    m_banner->restore(store.readString(s, key::BannerFile));
    m_bannerLink->setText(store.readString(s, key::BannerLink, DefaultBannerLink));
    m_name->setText(store.readString(s, key::ScreensaverName, DefaultScreensaverName));
    m_author->setText(store.readString(s, key::Author, DefaultAuthor));
    m_company->setText(store.readString(s, key::Company, DefaultCompany));
    m_website->setText(store.readString(s, key::website, DefaultWebsite));
    m_usingBannerLink->setChecked(store.readBool(s, key::UsingBannerLink, true));
    // toggled fires only on a change. An unchecked box that stays unchecked sends no signal, so
    // the edit's enabled state is set here directly.
    m_bannerLink->setEnabled(m_usingBannerLink->isChecked());

    // A project without a readme file (or with an empty one) shows the initial text.
    QString text;
    const QString readme = m_project.readmeTextFile();
    if (QFileInfo(readme).isFile()) {
        try {
            // A read error is shown, and the dialog still opens with the initial text.
            text = readReadmeTextFile(readme);
        } catch (const Error& e) {
            showError(e.text());
        }
    }
    // save() adds one trailing newline, and this removes it again, so "abc" is saved as "abc\n"
    // and shown as "abc".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_readme->setPlainText(text.isEmpty() ? initialReadmeText() : text);
}

void SettingCustomizationDialog::loadReadmeFromFile()
{
    Prompts::FileDialog dialog;
    dialog.filter = QStringLiteral("txt files|*.txt");
    // Only the first chosen file is used; cancelling leaves the current text as it is.
    const QStringList chosen = prompts().openFiles(dialog);
    if (chosen.isEmpty())
        return;
    try {
        QString text = readReadmeTextFile(chosen.first());
        // Windows line ends become single newlines before the trailing one is dropped. A chosen
        // empty file empties the editor, and saving that deletes the readme.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        m_readme->setPlainText(text);
    } catch (const Error& e) {
        showError(e.text());
    }
}

// The readme file is made when there is first a text to put in it, and no empty one is left:
// an emptied text removes the file (the settings window then shows no readme).
void SettingCustomizationDialog::writeReadme(const QByteArray& bytes)
{
    // Empty bytes mean no readme: an existing file is deleted and nothing is written.
    if (bytes.isEmpty()) {
        const QString readme = m_project.readmeTextFile();
        if (!readme.isEmpty() && QFileInfo(readme).isFile() && !QFile::remove(readme))
            throw Error(QStringLiteral("Cannot delete file %1").arg(readme));
        return;
    }
    const QString readme = m_project.readmeTextFileToWrite();
    try {
        // A text that could not be read back (in the build's screen saver) is not written.
        if (bytes.size() > kMaxReadmeBytes)
            throw Error(QStringLiteral("Cannot create file %1: the readme text has %2 bytes, a "
                                       "readme text at most %3.")
                            .arg(readme)
                            .arg(bytes.size())
                            .arg(kMaxReadmeBytes));
        writeWholeFile(readme, bytes);
    } catch (...) {
        // Any failure removes a zero-length file left at the path and then rethrows, so callers
        // still see the error.
        const QFileInfo info(readme);
        if (info.isFile() && info.size() == 0)
            QFile::remove(readme);
        throw;
    }
}

void SettingCustomizationDialog::save()
{
    // The readme text first: it is written beside the old file and renamed over it, so a
    // failure keeps the old text, and then no key has changed either.
    const QString text = m_readme->toPlainText();
    QByteArray bytes;
    // Non-empty text is saved as UTF-8 with one newline added. Empty text leaves bytes empty,
    // which makes writeReadme delete the file.
    if (!text.isEmpty())
        bytes = (text + QLatin1Char('\n')).toUtf8();
    writeReadme(bytes);

    IniStore& store = m_project.store();
    const QString& s = section::CustomizeSettingDlg;
    // The keys are written only after the readme succeeded, and all of them are committed
    // together.
    IniBatch batch;
    store.writeString(s, key::ScreensaverName, m_name->text());
    store.writeString(s, key::BannerFile, m_banner->path());
    store.writeString(s, key::BannerLink, m_bannerLink->text());
    store.writeString(s, key::Author, m_author->text());
    store.writeString(s, key::Company, m_company->text());
    store.writeString(s, key::website, m_website->text());
    store.writeBool(s, key::UsingBannerLink, m_usingBannerLink->isChecked());
    batch.commit();
    m_project.setModified();
}

void SettingCustomizationDialog::accept()
{
    // A failure keeps the dialog open, so nothing the user typed is lost.
    try {
        save();
    } catch (const Error& e) {
        showError(e.text());
        return;
    }
    // This is reached only when save() threw nothing.
    QDialog::accept();
}

} // namespace gf
