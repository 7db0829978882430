#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace gf
{

class PlayerProject;

// What the settings window of a screen saver shows, read from [CustomizeSettingDlg] and the
// embedded banner and readme text.
struct AboutScreenSaver {
    QString name;
    QImage banner;
    QString bannerLink; // empty when the banner is no link
    QString author;
    QString company;
    QString website;
    QString readme;
};
AboutScreenSaver readAboutScreenSaver(PlayerProject& project);

// The screen saver's settings window (" /c" and no argument): its name, the banner (a link to
// BannerLink when the project says so), the author, the company, the web site and the readme
// text. Links open only as web pages. "Preview" shows the screen saver.
class SettingsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsWindow(const AboutScreenSaver& about, QWidget* parent = nullptr);

signals:
    void previewRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AboutScreenSaver m_about;
    QLabel* m_banner = nullptr;
};

} // namespace gf
