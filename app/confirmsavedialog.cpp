/*
 * Builds the modal save-changes dialog and keeps the button pressed in m_choice. The constructor
 * places a question icon and wrapped text inside a group, with a right-aligned row of Yes, No and
 * Cancel below. The static ask() puts the same question to the prompts in use and does not create
 * the dialog itself.
 */
#include "app/confirmsavedialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace gf
{

ConfirmSaveDialog::ConfirmSaveDialog(const QString& text, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmDlg"));
    setWindowTitle(QStringLiteral("Glimmerfold"));
    setModal(true);

    auto* group = new QGroupBox(QStringLiteral("Confirm"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* picture = new QLabel(group);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* label = new QLabel(text, group);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(picture, 0, Qt::AlignTop);
    groupLayout->addWidget(label, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    struct B {
        const char* name;
        const char* caption;
        Prompts::Button result;
    };
    // This table drives the button loop; each row's result is captured by value in that button's
    // click handler.
    const B list[] = {{"YesBtn", "&Yes", Prompts::Yes},
                      {"NoBtn", "&No", Prompts::No},
                      {"CancelBtn", "Cancel", Prompts::Cancel}};
    for (const B& b : list) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromUtf8(b.name));
        const Prompts::Button result = b.result;
        // Cancel closes with reject and the others with accept. Escape or the window's close
        // button also reject and leave m_choice at its default, Cancel.
        connect(button, &QPushButton::clicked, this, [this, result]() {
            m_choice = result;
            if (result == Prompts::Cancel)
                reject();
            else
                accept();
        });
        buttons->addWidget(button);
        // Yes is the default button, so Enter answers Yes.
        if (result == Prompts::Yes)
            button->setDefault(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedSize(400, 122);
}

QString ConfirmSaveDialog::saveChangesText()
{
    return QStringLiteral("The project has been changed. Do you want to save it now?");
}

Prompts::Button ConfirmSaveDialog::ask()
{
    // Returns whatever the installed prompts answer.
    return prompts().confirmSave(saveChangesText());
}

} // namespace gf
