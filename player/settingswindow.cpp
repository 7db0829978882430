/*
 * Reads the screen saver's about texts, banner and readme from the project, and shows them in a Qt
 * dialog with a clickable banner, a web-site button, a read-only readme and the Preview and Close
 * buttons. readAboutScreenSaver gathers an AboutScreenSaver, which the constructor copies and lays
 * out. The links are opened later through openWebAddress from the kept copy. Preview is only
 * passed on as previewRequested.
 */
#include "player/settingswindow.h"

#include "platform/error.h"
#include "platform/weblink.h"
#include "player/playerproject.h"
#include "project/projectkeys.h"
#include "project/readmetext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace gf
{

using namespace gf::ini;

namespace
{
// The banner's place, as the tool's customisation window suggests it.
constexpr int kBannerWidth = 415;
constexpr int kBannerHeight = 63;
} // namespace

AboutScreenSaver readAboutScreenSaver(PlayerProject& project)
{
    const QString& s = section::CustomizeSettingDlg;
    AboutScreenSaver a;
    a.name = project.readText(s, key::ScreensaverName, DefaultScreensaverName);
    a.author = project.readText(s, key::Author, DefaultAuthor);
    a.company = project.readText(s, key::Company, DefaultCompany);
    a.website = project.readText(s, key::website, DefaultWebsite);
    // The banner link is read only when UsingBannerLink is true, which is the default when the key
    // is absent; otherwise bannerLink stays empty.
    if (project.ini().readBool(s.toStdString(), key::UsingBannerLink.toStdString(), true))
        a.bannerLink = project.readText(s, key::BannerLink, DefaultBannerLink);
    // A banner or readme that fails to load is reported on stderr and left empty, so the window
    // still opens without it.
    if (project.has(PieceRole::Banner, 0)) {
        try {
            a.banner = project.loadPicture(PieceRole::Banner, 0);
        } catch (const Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        }
    }
    if (project.has(PieceRole::Readme, 0)) {
        try {
            a.readme = readReadmeTextFile(project.mediaFile(PieceRole::Readme, 0));
        } catch (const Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        }
    }
    return a;
}

SettingsWindow::SettingsWindow(const AboutScreenSaver& about, QWidget* parent)
    : QDialog(parent), m_about(about)
{
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(about.name);
    auto* layout = new QVBoxLayout(this);

    if (!about.banner.isNull()) {
        m_banner = new QLabel(this);
        m_banner->setObjectName(QStringLiteral("BannerImage"));
        m_banner->setFixedSize(kBannerWidth, kBannerHeight);
        // The banner is stretched to 415 by 63 with its aspect ratio ignored.
        m_banner->setPixmap(QPixmap::fromImage(about.banner.scaled(
            kBannerWidth, kBannerHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        m_banner->setFrameShape(QFrame::Panel);
        m_banner->setFrameShadow(QFrame::Sunken);
        // Only a banner link that isWebAddress accepts gets the hand cursor, the tooltip and the
        // event filter; otherwise clicks on the banner do nothing.
        if (isWebAddress(about.bannerLink)) {
            m_banner->setCursor(Qt::PointingHandCursor);
            m_banner->setToolTip(about.bannerLink.trimmed());
            m_banner->installEventFilter(this);
        }
        layout->addWidget(m_banner, 0, Qt::AlignHCenter);
    }

    auto* name = new QLabel(about.name, this);
    name->setObjectName(QStringLiteral("ScreensaverNameLabel"));
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    name->setFont(big);
    // Plain text format shows the project's texts literally, never as rich-text markup.
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(name);

    auto* form = new QFormLayout;
    auto* author = new QLabel(about.author, this);
    author->setObjectName(QStringLiteral("AuthorLabel"));
    author->setTextFormat(Qt::PlainText);
    auto* company = new QLabel(about.company, this);
    company->setObjectName(QStringLiteral("CompanyLabel"));
    company->setTextFormat(Qt::PlainText);
    form->addRow(QStringLiteral("Author:"), author);
    form->addRow(QStringLiteral("Company:"), company);
    auto* site = new QPushButton(about.website, this);
    site->setObjectName(QStringLiteral("WebsiteButton"));
    site->setFlat(true);
    site->setStyleSheet(QStringLiteral("text-align: left; color: palette(link);"));
    // The site button is disabled unless the address passes isWebAddress; when enabled, a click
    // opens m_about.website through openWebAddress.
    site->setEnabled(isWebAddress(about.website));
    site->setCursor(Qt::PointingHandCursor);
    connect(site, &QPushButton::clicked, this, [this] { openWebAddress(m_about.website); });
    form->addRow(QStringLiteral("Website:"), site);
    layout->addLayout(form);

    auto* readme = new QPlainTextEdit(this);
    readme->setObjectName(QStringLiteral("ReadmeText"));
    readme->setReadOnly(true);
    readme->setPlainText(about.readme);
    readme->setMinimumHeight(160);
    layout->addWidget(readme, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* preview = buttons->addButton(QStringLiteral("Preview"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("PreviewButton"));
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CloseButton"));
    connect(preview, &QPushButton::clicked, this, &SettingsWindow::previewRequested);
    // Close rejects the dialog; Preview only emits previewRequested and leaves the dialog open.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 420);
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Consumes a left-button release on the banner and opens its link; the filter is installed
    // only on a banner with a web link, and every other event goes on to QDialog.
    if (watched == m_banner && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openWebAddress(m_about.bannerLink);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gf
