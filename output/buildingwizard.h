#pragma once

#include "output/buildtarget.h"

#include "output/buildroutine.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

namespace gf
{

class BackgroundBuild;
class Project;
class SigningPanel;

// "Screensaver Building Wizard": four pages that turn the project into a screen saver (.scr),
// a self-installing program (.exe) or a video of the show (.mp4, through ffmpeg; it can be
// cancelled while it is made). Page 1 opens the two customisation dialogs, page 2
// takes the output type and file (and, for Windows, a certificate to sign with), page 3 (installers
// only) the installer's title and message, page 4 builds on a thread of its own, with the progress
// bar following, and then offers to start the result; a build that fails leaves Back and Cancel.
// Closing asks first, until the result is built; it is refused while the build runs.
class BuildingWizard : public QDialog
{
    Q_OBJECT
public:
    explicit BuildingWizard(Project& project, QWidget* parent = nullptr);
    ~BuildingWizard() override;

    // 1..4.
    int currentPage() const { return m_page; }
    bool isBuilding() const;
    QString outputPath() const;
    OutputType outputType() const;
    // "Video (.mp4)" is chosen: the show is made into a video instead of a program.
    bool makesVideo() const;
    // "Web page (.html)" is chosen: the show is made into one web page.
    bool makesWebPage() const;

    // Every close (Cancel, the close box, Escape) passes here: refused while building,
    // otherwise asked about unless the wizard was left through its last page.
    void done(int result) override;

signals:
    // The build on page 4 ended; ok is false when it failed or a video was cancelled.
    void buildFinished(bool ok);
    // F1 was pressed: the user asks for the manual.
    void helpRequested();

private:
    void createPages();
    void showPage(int page);
    void updateNext();
    void next();
    void back();
    void cancel();
    void chooseOutputFile();
    void typeChosen();
    void limitMessage();
    void startBuild();
    void buildSucceeded(const QString& path);
    void buildFailed(const QString& message);
    // Page 2 to the build: a file already at the output path is replaced only when the user
    // says so.
    bool mayReplaceOutput();
    bool mayClose();
    QString extension() const;
    // "For Windows" / "For Linux" on page 2, remembered in the project.
    QWidget* createTargetChoice();
    BuildTarget target() const;
    // The texts under the two program types name the folder of the chosen system.
    void describeTypes();
    void growToFit();

    Project& m_project;
    BackgroundBuild* m_build = nullptr;
    int m_page = 1;
    bool m_closingAllowed = false;
    QString m_builtFile;

    QStackedWidget* m_pages = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QCheckBox* m_settingChecked = nullptr;
    QCheckBox* m_previewChecked = nullptr;
    QRadioButton* m_scrType = nullptr;
    QRadioButton* m_exeType = nullptr;
    QRadioButton* m_windowsTarget = nullptr;
    QRadioButton* m_linuxTarget = nullptr;
    QRadioButton* m_videoType = nullptr;
    QRadioButton* m_webPageType = nullptr;
    SigningPanel* m_signing = nullptr;
    QLabel* m_scrText = nullptr;
    QLabel* m_exeText = nullptr;
    QLineEdit* m_outputFile = nullptr;
    QString m_outputFilter;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLabel* m_waiting = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_success = nullptr;
    QLabel* m_testNow = nullptr;
    QLabel* m_testLater = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace gf
