#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace gf
{

class PictureField;
class Project;

// "Customize Setting Dialog": what the built screen saver shows in its own settings window,
// the banner with its link, the name, author, company, web site and the readme text. Loaded
// from the project when made; OK writes the readme text file and the [CustomizeSettingDlg]
// keys and marks the project changed; Cancel writes nothing.
class SettingCustomizationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingCustomizationDialog(Project& project, QWidget* parent = nullptr);

    // The readme text a project shows before any was written.
    static QString initialReadmeText();

    void accept() override;

private:
    void load();
    // Writes everything; throws gf::Error, before any key is written when the readme text
    // cannot be saved.
    void save();
    void writeReadme(const QByteArray& bytes);
    void loadReadmeFromFile();

    Project& m_project;
    QTabWidget* m_pages = nullptr;
    PictureField* m_banner = nullptr;
    QCheckBox* m_usingBannerLink = nullptr;
    QLineEdit* m_bannerLink = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_author = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_website = nullptr;
    QPlainTextEdit* m_readme = nullptr;
};

} // namespace gf
