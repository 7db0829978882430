/*
 * Leads the user through four pages held in one stacked widget, page n at index n - 1. They cover
 * confirming the two customisation dialogs; choosing the kind of output with its file, target
 * system and signing; the installer's title and message, shown only for a self-installing
 * executable; and the build itself. m_page, set only by showPage, decides what Next, Back and
 * Cancel do. Entering page 4 starts a zero-delay timer whose timeout gives a request to a
 * BackgroundBuild, whose signals drive the progress bar and end in buildSucceeded, buildFailed or
 * the cancelled handler. Every way of closing passes through done, which asks mayClose unless the
 * dialog is accepted.
 */
#include "output/buildingwizard.h"

#include "output/backgroundbuild.h"
#include "output/containerlayout.h"
#include "output/installertexts.h"
#include "output/previewcustomizationdialog.h"
#include "output/settingcustomizationdialog.h"
#include "output/signingpanel.h"
#include "output/toolbuildrequest.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "project/project.h"
#include "project/workingfiles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace gf
{

namespace
{
// Matches the limit the message label promises; limitMessage cuts the text back to it on every
// change.
constexpr int kMessageLimit = 300;

// Every explanatory text on the pages wraps, so long sentences follow the page's width instead of
// widening the window.
QLabel* text(const QString& caption)
{
    auto* label = new QLabel(caption);
    label->setWordWrap(true);
    return label;
}

// Each page gets an object name, so it can be found by name like the other widgets here.
QWidget* panel(const char* name)
{
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The picture on the wizard's left: a night sky with a few glints.
QPixmap sidePicture()
{
    // A fixed 130 by 300 picture: a vertical gradient from deep blue at the top to a lighter blue
    // at 300, with a glint at each point below.
    QPixmap pixmap(130, 300);
    QPainter p(&pixmap);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(16, 24, 72));
    sky.setColorAt(1, QColor(70, 110, 170));
    p.fillRect(pixmap.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    // Each glint is a cross 12 pixels wide and high, with a dot of radius 2 at its centre.
    const QPointF glints[] = {{24, 40}, {96, 70}, {58, 118}, {108, 160}, {34, 200}, {82, 246}};
    for (const QPointF& g : glints) {
        p.setPen(QPen(QColor(255, 244, 200), 1.5));
        p.drawLine(g - QPointF(6, 0), g + QPointF(6, 0));
        p.drawLine(g - QPointF(0, 6), g + QPointF(0, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 230));
        p.drawEllipse(g, 2, 2);
    }
    return pixmap;
}
} // namespace

// m_build is a child of the wizard, so it is destroyed with it; its destructor waits for a running
// build, so no output is left half written.
BuildingWizard::BuildingWizard(Project& project, QWidget* parent)
    : QDialog(parent), m_project(project), m_build(new BackgroundBuild(this))
{
    setObjectName(QStringLiteral("BuildingDlg"));
    setWindowTitle(QStringLiteral("Screensaver Building Wizard"));

    auto* side = new QLabel;
    side->setPixmap(sidePicture());
    side->setAlignment(Qt::AlignTop);
    auto* heading = new QLabel(QStringLiteral("Building Wizard"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    m_pages = new QStackedWidget;
    // Must come before the connections below: m_progress, used at the maximum and position
    // connections, is created here.
    createPages();

    m_backButton = new QPushButton(QStringLiteral("<<&Back"));
    m_backButton->setObjectName(QStringLiteral("BackButton"));
    m_nextButton = new QPushButton(QStringLiteral("&Next>>"));
    m_nextButton->setObjectName(QStringLiteral("NextButton"));
    // Enter presses Next on every page.
    m_nextButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* right = new QVBoxLayout;
    right->addWidget(heading);
    right->addWidget(m_pages, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(side);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_nextButton);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setMinimumSize(560, 380);

    // The build needs no pause before it: it runs beside the window, which paints page 4
    // meanwhile.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Single-shot with no delay: startBuild runs once control returns to the event loop, so page 4
    // is painted first. While pending, the timer counts as building in isBuilding.
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);

    connect(m_nextButton, &QPushButton::clicked, this, &BuildingWizard::next);
    connect(m_backButton, &QPushButton::clicked, this, &BuildingWizard::back);
    connect(m_cancelButton, &QPushButton::clicked, this, &BuildingWizard::cancel);
    connect(m_timer, &QTimer::timeout, this, &BuildingWizard::startBuild);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &BuildingWizard::helpRequested);
    // The build's progress reaches the bar directly, across the build's thread, as queued signals.
    connect(m_build, &BackgroundBuild::maximumChanged, m_progress, &QProgressBar::setMaximum);
    connect(m_build, &BackgroundBuild::positionChanged, m_progress, &QProgressBar::setValue);
    connect(m_build, &BackgroundBuild::succeeded, this, &BuildingWizard::buildSucceeded);
    connect(m_build, &BackgroundBuild::failed, this, &BuildingWizard::buildFailed);
    // Warnings arrive after the build ends and before succeeded or failed, so they are shown
    // before the success or error page.
    connect(m_build, &BackgroundBuild::warned, this,
            [](const QString& text) { showWarning(text); });
    // Cancel was disabled when the cancellation was asked for; it is enabled again only once the
    // build confirms nothing is left.
    connect(m_build, &BackgroundBuild::cancelled, this, [this] {
        // Nothing of the video is left; the output can be chosen again.
        m_cancelButton->setEnabled(true);
        showPage(2);
        emit buildFinished(false);
    });

    // Called after every widget exists: showPage(1) disables Back, and updateNext keeps Next off
    // until both boxes are ticked.
    showPage(1);
}

BuildingWizard::~BuildingWizard() = default;

// The pages are created in order and added to the stack at the end, so their indices are page
// numbers minus one.
void BuildingWizard::createPages()
{
    // Page 1: the two customisation dialogs.
    QWidget* step1 = panel("Step1Panel");
    auto* settingButton = new QPushButton(QStringLiteral("Customize Setting Dialog..."));
    settingButton->setObjectName(QStringLiteral("CustomizeSettingButton"));
    m_settingChecked =
        new QCheckBox(QStringLiteral("I have already customized the setting dialog"));
    m_settingChecked->setObjectName(QStringLiteral("CustomizeSettingCheckBox"));
    auto* previewButton = new QPushButton(QStringLiteral("Customize Preview Monitor..."));
    previewButton->setObjectName(QStringLiteral("CustomizePreviewButton"));
    m_previewChecked =
        new QCheckBox(QStringLiteral("I have already customized the preview monitor."));
    m_previewChecked->setObjectName(QStringLiteral("CustomizePreviewCheckBox"));
    auto* l1 = new QVBoxLayout(step1);
    l1->addWidget(text(QStringLiteral("Please customize the screen saver setting dialog and "
                                      "preview monitor. After that, click 'Next' button to "
                                      "continue.")));
    l1->addSpacing(12);
    l1->addWidget(settingButton, 0, Qt::AlignLeft);
    l1->addWidget(m_settingChecked);
    l1->addSpacing(12);
    l1->addWidget(previewButton, 0, Qt::AlignLeft);
    l1->addWidget(m_previewChecked);
    l1->addStretch();
    // The dialogs are modal and work on m_project directly; nothing here reads what they changed.
    connect(settingButton, &QPushButton::clicked, this, [this] {
        SettingCustomizationDialog dialog(m_project, this);
        dialog.exec();
    });
    connect(previewButton, &QPushButton::clicked, this, [this] {
        PreviewCustomizationDialog dialog(m_project, this);
        dialog.exec();
    });
    // Next on page 1 needs both boxes ticked; either change re-evaluates it.
    connect(m_settingChecked, &QCheckBox::toggled, this, &BuildingWizard::updateNext);
    connect(m_previewChecked, &QCheckBox::toggled, this, &BuildingWizard::updateNext);

    // Page 2: the output type and file.
    QWidget* step2 = panel("Step2Panel");
    m_scrType = new QRadioButton(QStringLiteral("Screen Saver (.scr)"));
    m_scrType->setObjectName(QStringLiteral("ScrTypeRadioButton"));
    // Screen saver is the type chosen at the start, matching the initial filter. The four type
    // buttons share a parent and are therefore mutually exclusive.
    m_scrType->setChecked(true);
    m_exeType = new QRadioButton(QStringLiteral("Self-Installing Executable (.exe)"));
    m_exeType->setObjectName(QStringLiteral("ExeTypeRadioButton"));
    m_outputFile = new QLineEdit;
    m_outputFile->setObjectName(QStringLiteral("OutputFileEdit"));
    // Read-only, so the path is only ever set by the chooser or by typeChosen; either way its
    // extension matches the chosen type.
    m_outputFile->setReadOnly(true);
    // The field's background takes the window colour, so it looks like a display rather than an
    // entry.
    QPalette grey = m_outputFile->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    m_outputFile->setPalette(grey);
    auto* chooseButton = new QToolButton;
    chooseButton->setObjectName(QStringLiteral("SpeedButton1"));
    chooseButton->setText(QStringLiteral("..."));
    m_outputFilter = QStringLiteral("Screen Saver (*.scr)|*.scr");
    auto* l2 = new QVBoxLayout(step2);
    l2->addWidget(text(QStringLiteral("Select the type of distribute file you want to create.")));
    l2->addWidget(m_scrType);
    m_scrText = text(QString());
    m_scrText->setObjectName(QStringLiteral("ScrTypeLabel"));
    l2->addWidget(m_scrText);
    l2->addWidget(m_exeType);
    m_exeText = text(QString());
    m_exeText->setObjectName(QStringLiteral("ExeTypeLabel"));
    l2->addWidget(m_exeText);
    l2->addWidget(text(QStringLiteral("You need only distribute the executable (.exe) file.")));
    m_videoType = new QRadioButton(QStringLiteral("Video (.mp4)"));
    m_videoType->setObjectName(QStringLiteral("VideoTypeRadioButton"));
    l2->addWidget(m_videoType);
    l2->addWidget(text(QStringLiteral(
        "A video (.mp4) plays the show once through, with its music, on a television, a phone "
        "or any video player. It is made with the ffmpeg program.")));
    m_webPageType = new QRadioButton(QStringLiteral("Web page (.html)"));
    m_webPageType->setObjectName(QStringLiteral("WebPageTypeRadioButton"));
    l2->addWidget(m_webPageType);
    l2->addWidget(text(QStringLiteral(
        "A web page (.html) is one file that plays the show with its music in any web browser: "
        "on a phone, a tablet, a Mac or a PC, opened from a disk, a USB stick or a web site.")));
    // Must come before describeTypes, which reads the target buttons; m_signing and both type
    // texts also exist by then.
    l2->addWidget(createTargetChoice());
    m_signing = new SigningPanel;
    l2->addWidget(m_signing);
    describeTypes();
    l2->addSpacing(8);
    l2->addWidget(text(QStringLiteral("Please specify the output file to continue:")));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_outputFile, 1);
    fileRow->addWidget(chooseButton);
    l2->addLayout(fileRow);
    l2->addStretch();
    // Only three of the four buttons need connecting: choosing the executable unchecks one of the
    // others, whose toggled signal calls typeChosen. A change between two connected buttons calls
    // it twice, which gives the same result.
    connect(m_scrType, &QRadioButton::toggled, this, &BuildingWizard::typeChosen);
    connect(m_videoType, &QRadioButton::toggled, this, &BuildingWizard::typeChosen);
    connect(m_webPageType, &QRadioButton::toggled, this, &BuildingWizard::typeChosen);
    connect(chooseButton, &QToolButton::clicked, this, &BuildingWizard::chooseOutputFile);
    // Signing fields that appear or fill in can make Next valid, and can need more room.
    connect(m_signing, &SigningPanel::changed, this, [this] {
        updateNext();
        growToFit();
    });

    // Page 3: what the installer says before it installs.
    QWidget* step3 = panel("Step3Panel");
    m_title = new QLineEdit(defaultInstallTitle());
    m_title->setObjectName(QStringLiteral("TitleEdit"));
    m_message = new QPlainTextEdit;
    m_message->setObjectName(QStringLiteral("MessageMemo"));
    // Shown as one line per message line; startBuild splits the text back at each newline.
    m_message->setPlainText(defaultInstallMessageLines().join(QLatin1Char('\n')));
    auto* l3 = new QVBoxLayout(step3);
    l3->addWidget(text(QStringLiteral(
        "Installer information is displayed when your screensaver is about to be installed. "
        "You can specify the message box title and the prompt the user sees prior to "
        "installation.")));
    auto* titleLabel = new QLabel(QStringLiteral("Title:"));
    titleLabel->setBuddy(m_title);
    m_title->setAccessibleName(QStringLiteral("Title"));
    l3->addWidget(titleLabel);
    l3->addWidget(m_title);
    auto* messageLabel = new QLabel(QStringLiteral("Message (300 charactors limit):"));
    messageLabel->setBuddy(m_message);
    m_message->setAccessibleName(QStringLiteral("Message"));
    l3->addWidget(messageLabel);
    l3->addWidget(m_message, 1);
    connect(m_message, &QPlainTextEdit::textChanged, this, &BuildingWizard::limitMessage);

    // Page 4: the build.
    QWidget* step4 = panel("Step4Panel");
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setValue(0);
    m_success = new QLabel(QStringLiteral("Success!"));
    m_success->setObjectName(QStringLiteral("SuccessLabel"));
    QFont bold = m_success->font();
    bold.setBold(true);
    m_success->setFont(bold);
    m_testNow = text(QStringLiteral("To test the output file immediately, click 'Next' button."));
    m_testNow->setObjectName(QStringLiteral("Labela"));
    m_testLater = text(QStringLiteral("To test the output file later, click 'Close' button."));
    m_testLater->setObjectName(QStringLiteral("Labelb"));
    auto* l4 = new QVBoxLayout(step4);
    m_waiting = text(QString());
    m_waiting->setObjectName(QStringLiteral("WaitingLabel"));
    l4->addWidget(m_waiting);
    l4->addWidget(text(QStringLiteral("Screensaver Building Progress...")));
    l4->addWidget(m_progress);
    l4->addSpacing(12);
    l4->addWidget(m_success);
    l4->addWidget(m_testNow);
    l4->addWidget(m_testLater);
    l4->addStretch();
    // Hidden until buildSucceeded shows them; showPage(4) hides them again for each new build.
    m_success->hide();
    m_testNow->hide();
    m_testLater->hide();

    // This order fixes index = page - 1, which showPage relies on.
    m_pages->addWidget(step1);
    m_pages->addWidget(step2);
    m_pages->addWidget(step3);
    m_pages->addWidget(step4);
}

bool BuildingWizard::isBuilding() const
{
    // A build counts from the moment page 4 is entered, while the timer is still pending, so
    // closing or cancelling in that short gap is handled too.
    return m_build->isRunning() || m_timer->isActive();
}

QString BuildingWizard::outputPath() const
{
    // Always carries the extension of the chosen type, because the chooser and typeChosen set it.
    return m_outputFile->text();
}

QWidget* BuildingWizard::createTargetChoice()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("TargetPanel"));
    m_windowsTarget = new QRadioButton(QStringLiteral("For Windows"), box);
    m_windowsTarget->setObjectName(QStringLiteral("WindowsTargetRadioButton"));
    m_linuxTarget = new QRadioButton(QStringLiteral("For Linux"), box);
    // The starting choice is read from the project's store. setChecked runs before the connection
    // below, so it does not write the value back.
    m_linuxTarget->setObjectName(QStringLiteral("LinuxTargetRadioButton"));
    (readBuildTarget(m_project.store()) == BuildTarget::Windows ? m_windowsTarget : m_linuxTarget)
        ->setChecked(true);
    // The two are one choice of their own, a stop of Tab, with the arrow keys between them. Left
    // to themselves they would count with the program types on the page, whose focus then took
    // their Tab stop away.
    auto* choice = new QButtonGroup(box);
    choice->addButton(m_windowsTarget);
    choice->addButton(m_linuxTarget);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 8, 0, 0);
    auto* label = new QLabel(QStringLiteral("The screen saver runs:"), box);
    // The buddy is whichever button is checked when the box is made; later changes of choice do
    // not move it.
    label->setBuddy(m_windowsTarget->isChecked() ? m_windowsTarget : m_linuxTarget);
    row->addWidget(label);
    row->addWidget(m_windowsTarget);
    row->addWidget(m_linuxTarget);
    row->addStretch();
    // The choice is the project's: it is written at once, as every setting of the project is.
    connect(m_windowsTarget, &QRadioButton::toggled, this, [this] {
        describeTypes();
        // Writes and marks the project modified only when the value really changes.
        if (readBuildTarget(m_project.store()) != target()) {
            writeBuildTarget(m_project.store(), target());
            m_project.setModified();
        }
    });
    return box;
}

void BuildingWizard::growToFit()
{
    // The signing fields and the texts of the chosen system take room the page did not have:
    // the window grows (never shrinks) so that no text is cut.
    if (!layout())
        return;
    // Activates the layout first so sizeHint accounts for widgets just shown or hidden. At 560x380
    // with a wanted 600x420 the window becomes 600x420; with a wanted 500x450 it becomes 560x450,
    // since each side only grows.
    layout()->activate();
    const QSize wanted = sizeHint();
    if (wanted.height() > height() || wanted.width() > width())
        resize(qMax(width(), wanted.width()), qMax(height(), wanted.height()));
}

void BuildingWizard::describeTypes()
{
    // Windows programs are signed; a Linux screen saver, a video and a web page are not.
    if (m_signing) {
        // Signing is offered only for a Windows screen saver or installer; when disabled it is
        // hidden too, and so takes no room.
        m_signing->setEnabled(target() == BuildTarget::Windows && !makesVideo() && !makesWebPage());
        m_signing->setVisible(m_signing->isEnabled());
    }
    if (target() == BuildTarget::Windows) {
        m_scrText->setText(QStringLiteral("A stand alone screen saver (.scr) is a single file, "
                                          "ready to placed in the Windows folder."));
        m_exeText->setText(QStringLiteral(
            "A self-installing executable (.exe) will install the screen saver to the Windows "
            "folder. When you create a self-installing executable, the wizard first create a "
            "stand-alone screensaver (.scr) and then wraps it in a self-installer. "));
    } else {
        m_scrText->setText(QStringLiteral(
            "A stand alone screen saver (.scr) is a single file, ready to placed in the screen "
            "savers folder (~/.local/share/screensavers) and started by xscreensaver."));
        m_exeText->setText(QStringLiteral(
            "A self-installing executable (.exe) will install the screen saver to the screen "
            "savers folder (~/.local/share/screensavers) and xscreensaver's list. When you "
            "create a self-installing executable, the wizard first create a stand-alone "
            "screensaver (.scr) and then wraps it in a self-installer. "));
    }
    growToFit();
}

BuildTarget BuildingWizard::target() const
{
    // Anything but the Windows button counts as Linux.
    return m_windowsTarget->isChecked() ? BuildTarget::Windows : BuildTarget::Linux;
}

OutputType BuildingWizard::outputType() const
{
    // Everything but .scr reads as a self-installer; this is used only on the screen saver and
    // installer path, where the other two types are not chosen.
    return m_scrType->isChecked() ? OutputType::ScreenSaver : OutputType::SelfInstaller;
}

bool BuildingWizard::makesVideo() const
{
    return m_videoType->isChecked();
}

bool BuildingWizard::makesWebPage() const
{
    return m_webPageType && m_webPageType->isChecked();
}

// The video and web page types are checked before the screen saver button, whose unchecked state
// alone would mean .exe.
QString BuildingWizard::extension() const
{
    if (makesVideo())
        return QStringLiteral(".mp4");
    if (makesWebPage())
        return QStringLiteral(".html");
    return m_scrType->isChecked() ? QStringLiteral(".scr") : QStringLiteral(".exe");
}

void BuildingWizard::showPage(int page)
{
    m_page = page;
    // Page numbers start at 1 and stack indices at 0.
    m_pages->setCurrentIndex(page - 1);
    switch (page) {
    case 1:
        m_backButton->setEnabled(false);
        break;
    case 2:
    case 3:
        m_backButton->setEnabled(true);
        break;
    case 4:
        // Page 4 disables every button until the build reports back, and clears the previous
        // attempt's results. It returns early so updateNext cannot re-enable Next.
        m_waiting->setText(QStringLiteral("Please waiting..."));
        m_backButton->setEnabled(false);
        m_nextButton->setEnabled(false);
        m_cancelButton->setEnabled(false);
        m_success->hide();
        m_testNow->hide();
        m_testLater->hide();
        m_progress->setValue(0);
        m_timer->start();
        return;
    }
    updateNext();
}

void BuildingWizard::updateNext()
{
    switch (m_page) {
    case 1:
        m_nextButton->setEnabled(m_settingChecked->isChecked() && m_previewChecked->isChecked());
        break;
    case 2:
        // Next on page 2 needs an output file, plus, when signing is wanted, every signing field
        // it needs.
        m_nextButton->setEnabled(!m_outputFile->text().isEmpty() &&
                                 (!m_signing->wanted() || m_signing->complete()));
        break;
    case 3:
        m_nextButton->setEnabled(true);
        break;
    default:
        break;
    }
}

void BuildingWizard::next()
{
    switch (m_page) {
    case 1:
        showPage(2);
        break;
    case 2:
        // Only the self-installing executable goes through page 3 for its installer texts; the
        // other types go straight to the build, once an existing file may be replaced.
        if (m_scrType->isChecked() || makesVideo() || makesWebPage()) {
            if (mayReplaceOutput())
                showPage(4);
        } else {
            showPage(3);
        }
        break;
    case 3:
        if (mayReplaceOutput())
            showPage(4);
        break;
    case 4: {
        // Set before accept, so the close is never questioned; the path is kept in a local before
        // the dialog is accepted.
        m_closingAllowed = true;
        const QString built = m_builtFile;
        accept();
        // A video opens in the desktop's player, a web page in its browser.
        if (makesVideo() || makesWebPage()) {
            if (!shell().openUrl(QUrl::fromLocalFile(built)))
                showError(QStringLiteral("Cannot open %1.").arg(built));
            break;
        }
        // The program and its argument go as a list: a path with blanks stays one argument.
        // A Windows screen saver is tried with Wine where there is one.
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        // A Windows build is run through Wine when one is found; without it, the user is told to
        // try it elsewhere. "/s" is passed in both cases.
        if (target() == BuildTarget::Windows && wine.isEmpty())
            showError(QStringLiteral("%1 is made for Windows: try it there, or install Wine to "
                                     "try it here.")
                          .arg(built));
        else if (target() == BuildTarget::Windows
                     ? !shell().startDetached(wine, {built, QStringLiteral("/s")})
                     : !shell().startDetached(built, {QStringLiteral("/s")}))
            showError(QStringLiteral("Cannot start %1.").arg(built));
        break;
    }
    }
}

void BuildingWizard::back()
{
    switch (m_page) {
    case 2:
        showPage(1);
        break;
    case 3:
        showPage(2);
        break;
    case 4:
        // Back from the build returns to the page Next came from: 2 for the types that skip the
        // installer texts, 3 for the executable.
        showPage(m_scrType->isChecked() || makesVideo() || makesWebPage() ? 2 : 3);
        break;
    default:
        break;
    }
}

void BuildingWizard::cancel()
{
    // A video or web page being made stops; the build tells when nothing of it is left.
    if (m_page == 4 && (makesVideo() || makesWebPage()) && isBuilding()) {
        // A pending timer means the build never started, so there is nothing to cancel: the wizard
        // returns to page 2 at once.
        if (m_timer->isActive()) {
            // Not started yet.
            m_timer->stop();
            showPage(2);
            emit buildFinished(false);
            return;
        }
        // The cancelled signal re-enables Cancel later. For a screen saver or installer, Cancel is
        // disabled during the build, so this branch is the only one while building.
        m_build->cancel();
        m_cancelButton->setEnabled(false);
        return;
    }
    // After the build Cancel reads Close and leaves without asking; after a failed build it
    // asks, as on the pages before.
    if (m_page == 4 && !m_builtFile.isEmpty())
        m_closingAllowed = true;
    reject();
}

void BuildingWizard::chooseOutputFile()
{
    Prompts::FileDialog dialog;
    dialog.title = QStringLiteral("Output");
    dialog.filter = m_outputFilter;
    // Opens at the path already chosen, if any.
    dialog.directory = m_outputFile->text();
    dialog.mustExist = false;
    // The extension may still change: the question about a file already there comes just
    // before the build, about the file the build will really write.
    dialog.confirmOverwrite = false;
    const QString chosen = prompts().saveFile(dialog);
    if (chosen.isEmpty())
        return;
    // The chosen name is given the extension of the type chosen now, whatever the filter let the
    // user type.
    const QString path = changeFileExtension(chosen, extension());
    m_outputFile->setText(path);
    m_outputFile->setToolTip(path);
    updateNext();
}

void BuildingWizard::typeChosen()
{
    if (!m_outputFile->text().isEmpty()) {
        // An existing path follows the type: a show.scr becomes show.mp4 when video is chosen.
        const QString path = changeFileExtension(m_outputFile->text(), extension());
        m_outputFile->setText(path);
        m_outputFile->setToolTip(path);
    }
    // A video and a web page play on any system: the choice of system is not theirs.
    m_windowsTarget->parentWidget()->setEnabled(!makesVideo() && !makesWebPage());
    describeTypes();
    updateNext();
    // The filter is refreshed last so the next chooser offers the new type; it does not change the
    // path already shown.
    m_outputFilter = makesVideo()     ? QStringLiteral("Video (*.mp4)|*.mp4")
                     : makesWebPage() ? QStringLiteral("Web page (*.html)|*.html")
                     : m_scrType->isChecked()
                         ? QStringLiteral("Screen Saver (*.scr)|*.scr")
                         : QStringLiteral("Self-Installing Executable (.exe)|*.exe");
}

void BuildingWizard::limitMessage()
{
    const QString all = m_message->toPlainText();
    if (all.size() <= kMessageLimit)
        return;
    // Typed or pasted beyond the limit: what does not fit is refused.
    QTextCursor cursor = m_message->textCursor();
    // The cursor is clamped to the limit before the text is cut. With 298 characters and 10 pasted
    // at the end, the text has 308 and the cursor 308; the first 300 characters stay and the
    // cursor goes to 300. A paste in the middle instead keeps the paste and loses the end of the
    // old text.
    const int position = qMin(cursor.position(), kMessageLimit);
    {
        // Blocked so setting the shortened text does not emit textChanged and re-enter this
        // method.
        const QSignalBlocker blocker(m_message);
        m_message->setPlainText(all.left(kMessageLimit));
    }
    cursor = m_message->textCursor();
    cursor.setPosition(position);
    m_message->setTextCursor(cursor);
}

bool BuildingWizard::mayReplaceOutput()
{
    const QString path = m_outputFile->text();
    // Asked just before the build, with the final extension; a file that does not exist needs no
    // question.
    if (!QFileInfo::exists(path))
        return true;
    return prompts().message(Prompts::Kind::Question, QStringLiteral("Output"),
                             QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(QDir::toNativeSeparators(path)),
                             Prompts::Yes | Prompts::No) == Prompts::Yes;
}

void BuildingWizard::startBuild()
{
    if (makesVideo()) {
        VideoRequest video;
        // The video and the web page read the project's own store file directly, not a copy.
        video.workingProjectFile = m_project.store().path();
        video.outputPath = outputPath();
        // The screen size is used only when valid with both sides even, otherwise 1920x1080:
        // 1366x768 is kept, while 1365x768 falls back.
        video.size = screenSize().isValid() && screenSize().width() % 2 == 0 &&
                             screenSize().height() % 2 == 0
                         ? screenSize()
                         : QSize(1920, 1080);
        video.fps = 30;
        // The video can be stopped while it is made.
        m_cancelButton->setEnabled(true);
        m_build->startVideo(video);
        return;
    }
    if (makesWebPage()) {
        WebPageRequest page;
        page.workingProjectFile = m_project.store().path();
        page.readmeTextFile = m_project.readmeTextFile();
        page.outputPath = outputPath();
        page.tempFolder = workingFolder();
        page.pageFile = webPageFile();
        // The page can be stopped while it is made.
        m_cancelButton->setEnabled(true);
        m_build->startWebPage(page);
        return;
    }
    BuildRequest request;
    try {
        request = toolBuildRequest(m_project.readmeTextFile(), outputPath(), outputType(),
                                   m_title->text(),
                                   m_message->toPlainText().split(QLatin1Char('\n')), target());
    } catch (const Error& e) {
        // A request that cannot be made ends like a failed build: page 4 shows the error, with
        // Back and Cancel enabled.
        buildFailed(e.text());
        return;
    }
    request.signing = m_signing->request();
    m_build->start(request);
}

void BuildingWizard::buildSucceeded(const QString& path)
{
    m_builtFile = path;
    // Fills the bar, whatever the build last reported.
    m_progress->setValue(m_progress->maximum());
    m_success->show();
    m_testNow->show();
    m_testLater->show();
    m_nextButton->setEnabled(true);
    m_cancelButton->setEnabled(true);
    // From here Cancel means Close, and Next starts the built file.
    m_cancelButton->setText(QStringLiteral("Close"));
    emit buildFinished(true);
}

void BuildingWizard::buildFailed(const QString& message)
{
    // The build removed what it wrote. The wizard stays on this page, with Back to change the
    // output and try again and Cancel to leave.
    m_waiting->setText(QStringLiteral("The build stopped: click 'Back' to change the output and "
                                      "try again, or 'Cancel' to leave."));
    // Next stays disabled: only Back or Cancel lead on from a failure.
    showError(message);
    m_backButton->setEnabled(true);
    m_cancelButton->setEnabled(true);
    emit buildFinished(false);
}

bool BuildingWizard::mayClose()
{
    // No close is allowed while a build runs or is about to start, not even a confirmed one.
    if (isBuilding()) {
        showInformation(QStringLiteral("The screen saver is being built. Please wait until the "
                                       "build is finished."));
        return false;
    }
    if (m_closingAllowed)
        return true;
    return prompts().message(Prompts::Kind::Question, QStringLiteral("Confirm"),
                             QStringLiteral("Are you sure to exit screen saver Building Wizard?"),
                             Prompts::Yes | Prompts::No) == Prompts::Yes;
}

void BuildingWizard::done(int result)
{
    // Accept skips every question; a reject, the Escape key or the window's close button must pass
    // mayClose first.
    if (result != Accepted && !mayClose())
        return;
    QDialog::done(result);
}

} // namespace gf
