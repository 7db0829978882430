#pragma once

#include "platform/prompts.h"

#include <QDialog>

namespace gf
{

// The save-changes prompt: "Glimmerfold", a "Confirm" group with the question, and the
// buttons Yes, No and Cancel.
class TConfirmDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TConfirmDlg(const QString& text, QWidget* parent = nullptr);

    Prompts::Button choice() const { return m_choice; }

    // The question asked before a modified project is discarded.
    static QString saveChangesText();
    // Asks through the prompts in use and returns Yes, No or Cancel.
    static Prompts::Button ask(QWidget* parent = nullptr);

private:
    Prompts::Button m_choice = Prompts::Cancel;
};

} // namespace gf
