#pragma once

#include <QDialog>

class QLineEdit;

namespace gf
{

class PictureField;
class Project;

// "Customize Preview Monitor": the picture the built screen saver shows in the small preview
// of the desktop's screen-saver settings, drawn here on a monitor, and the link stored with
// it. OK writes [CustomizePreviewDlg] PreviewImage and PreviewLink and marks the project
// changed; Cancel writes nothing.
class PreviewCustomizationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewCustomizationDialog(Project& project, QWidget* parent = nullptr);

    void accept() override;

private:
    Project& m_project;
    PictureField* m_picture = nullptr;
    QLineEdit* m_link = nullptr;
};

} // namespace gf
