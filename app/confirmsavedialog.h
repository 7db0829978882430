#pragma once

#include "platform/prompts.h"

#include <QDialog>

namespace gf
{

// The save-changes prompt: "Glimmerfold", a "Confirm" group with the question, and the
// buttons Yes, No and Cancel. It is modal and centred on its parent.
class ConfirmSaveDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConfirmSaveDialog(const QString& text, QWidget* parent = nullptr);

    Prompts::Button choice() const { return m_choice; }

    // The question asked before a modified project is discarded.
    static QString saveChangesText();
    // Asks through the prompts in use and returns Yes, No or Cancel. The real prompts show the
    // dialog over the window that is active, the one whose command asks.
    static Prompts::Button ask();

private:
    Prompts::Button m_choice = Prompts::Cancel;
};

} // namespace gf
