/*
 * Implements the scripted prompts: each call first records what would have been shown, then takes
 * the next answer from the queue for that kind of prompt. When that queue is empty, it reports a
 * gtest failure that does not stop the test and returns a fallback answer. The queues are
 * separate, so answers need only be in order within each kind of prompt, not across kinds. clear()
 * empties both the records and the queues.
 */
#include "tests/support/scriptedprompts.h"

#include <gtest/gtest.h>

namespace gf::test
{

ScriptedPrompts& scriptedPrompts()
{
    // The cast is valid only while the installed prompts are a ScriptedPrompts, as the test main
    // installs before any test runs.
    return static_cast<ScriptedPrompts&>(prompts());
}

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const Box& b : boxes)
        out << b.text;
    return out;
}

void ScriptedPrompts::clear()
{
    boxes.clear();
    confirmTexts.clear();
    openDialogs.clear();
    saveDialogs.clear();
    colorDialogs = 0;
    fontDialogs = 0;
    m_messageAnswers.clear();
    m_confirmAnswers.clear();
    m_openAnswers.clear();
    m_saveAnswers.clear();
    m_colorAnswers.clear();
    m_fontAnswers.clear();
}

bool ScriptedPrompts::allAnswered() const
{
    return m_messageAnswers.isEmpty() && m_confirmAnswers.isEmpty() && m_openAnswers.isEmpty() &&
           m_saveAnswers.isEmpty() && m_colorAnswers.isEmpty() && m_fontAnswers.isEmpty();
}

Prompts::Button ScriptedPrompts::message(Kind kind, const QString& title, const QString& text,
                                         int buttons)
{
    boxes.append(Box{kind, title, text, buttons});
    // A queued answer is taken even by a box with only OK, so a script must also count the OK-only
    // boxes shown before the question it means to answer.
    if (!m_messageAnswers.isEmpty())
        return m_messageAnswers.dequeue();
    // A box with only OK needs no script.
    if (buttons == Ok || buttons == NoButton)
        return Ok;
    // The test goes on after this failure, with Cancel when it is offered and No otherwise, so the
    // code behaves as if the user backed out.
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return (buttons & Cancel) ? Cancel : No;
}

Prompts::Button ScriptedPrompts::confirmSave(const QString& text)
{
    confirmTexts.append(text);
    if (m_confirmAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected save-changes prompt";
        return Cancel;
    }
    return m_confirmAnswers.dequeue();
}

QStringList ScriptedPrompts::openFiles(const FileDialog& dialog)
{
    openDialogs.append(dialog);
    if (m_openAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected open dialog: " << dialog.title.toStdString();
        return {};
    }
    return m_openAnswers.dequeue();
}

QString ScriptedPrompts::saveFile(const FileDialog& dialog)
{
    saveDialogs.append(dialog);
    if (m_saveAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected save dialog: " << dialog.title.toStdString();
        return {};
    }
    return m_saveAnswers.dequeue();
}

std::optional<QColor> ScriptedPrompts::chooseColor(const QColor&)
{
    ++colorDialogs;
    if (m_colorAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    return m_colorAnswers.dequeue();
}

std::optional<QFont> ScriptedPrompts::chooseFont(const QFont&)
{
    ++fontDialogs;
    if (m_fontAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected font dialog";
        return std::nullopt;
    }
    return m_fontAnswers.dequeue();
}

} // namespace gf::test
