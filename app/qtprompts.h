#pragma once

#include "platform/prompts.h"

class QWidget;

namespace gf
{

// The prompts of the running tool: Qt's message boxes and dialogs, parented to the topmost
// modal dialog, else the active window.
class QtPrompts : public Prompts
{
public:
    Button message(Kind kind, const QString& title, const QString& text, int buttons) override;
    Button confirmSave(const QString& text) override;
    QStringList openFiles(const FileDialog& dialog) override;
    QString saveFile(const FileDialog& dialog) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
};

} // namespace gf
