#pragma once

#include "platform/prompts.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <variant>

namespace gf::test
{

// Prompts for tests: every box and dialog is recorded, and the answers come from queues the
// test fills beforehand. An unexpected question fails the test instead of blocking it.
class ScriptedPrompts : public Prompts
{
public:
    struct Box {
        Kind kind;
        QString title;
        QString text;
        int buttons;
    };

    // Answers, taken in order.
    void answerMessage(Button b) { m_messageAnswers.enqueue(b); }
    void answerConfirmSave(Button b) { m_confirmAnswers.enqueue(b); }
    void answerOpen(const QStringList& files) { m_openAnswers.enqueue(files); }
    void answerSave(const QString& file) { m_saveAnswers.enqueue(file); }
    void answerColor(std::optional<QColor> c) { m_colorAnswers.enqueue(c); }
    void answerFont(std::optional<QFont> f) { m_fontAnswers.enqueue(f); }

    // What was shown.
    QList<Box> boxes;
    QStringList confirmTexts;
    QList<FileDialog> openDialogs;
    QList<FileDialog> saveDialogs;
    int colorDialogs = 0;
    int fontDialogs = 0;

    // Texts of the message boxes shown, in order.
    QStringList texts() const;
    void clear();
    // True when every queued answer was used.
    bool allAnswered() const;

    Button message(Kind kind, const QString& title, const QString& text, int buttons) override;
    Button confirmSave(const QString& text) override;
    QStringList openFiles(const FileDialog& dialog) override;
    QString saveFile(const FileDialog& dialog) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;

private:
    QQueue<Button> m_messageAnswers;
    QQueue<Button> m_confirmAnswers;
    QQueue<QStringList> m_openAnswers;
    QQueue<QString> m_saveAnswers;
    QQueue<std::optional<QColor>> m_colorAnswers;
    QQueue<std::optional<QFont>> m_fontAnswers;
};

// The scripted prompts installed by the test main.
ScriptedPrompts& scriptedPrompts();

} // namespace gf::test
