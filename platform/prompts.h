#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

namespace gf
{

// Every question to the user goes through this interface: message boxes and the open, save,
// colour and font dialogs. The application installs one that shows Qt dialogs; tests install
// a scripted one that records each box and returns queued answers.
class Prompts
{
public:
    enum class Kind { Information, Warning, Critical, Question };
    enum Button {
        NoButton = 0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
    };

    struct FileDialog {
        QString title;
        QString filter;    // "Caption(*.a;*.b)|*.a;*.b|..." pairs, as the dialogs are described
        QString directory; // start folder or file, may be empty
        bool multiSelect = false;
        bool mustExist = true;        // open dialogs
        bool confirmOverwrite = true; // save dialogs
        QString defaultSuffix;        // save dialogs, without the dot
        bool folder = false;          // open dialogs: choose one folder (the list holds it)
    };

    virtual ~Prompts() = default;

    // Shows a modal message box; returns the button pressed (Cancel or the last button when
    // the box is closed otherwise).
    virtual Button message(Kind kind, const QString& title, const QString& text, int buttons) = 0;

    // The save-changes prompt: Yes, No or Cancel.
    virtual Button confirmSave(const QString& text) = 0;

    // Empty list when cancelled.
    virtual QStringList openFiles(const FileDialog& dialog) = 0;
    // Empty string when cancelled.
    virtual QString saveFile(const FileDialog& dialog) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
};

// The prompts in use; never null once the application or a test has installed one.
Prompts& prompts();
// Installs p (not owned) and returns the previous one.
Prompts* setPrompts(Prompts* p);

// Short forms for the boxes the tool shows most.
void showInformation(const QString& text, const QString& title = QString());
void showError(const QString& text, const QString& title = QString());
void showWarning(const QString& text, const QString& title = QString());
// An OK/Cancel box titled "Confirm"; true for OK.
bool confirmOkCancel(const QString& text);

// Converts a dialog filter of "Caption|pattern|Caption|pattern" pairs (patterns separated by
// ';') into Qt's "Caption (pattern pattern)" lines separated by ";;". A caption that already
// ends in "(...)" keeps it, with the patterns in it, so each label shows once:
// "All Formats(*.gif;*.jpg)|*.gif;*.jpg" gives "All Formats(*.gif *.jpg)".
QString toQtFilter(const QString& filter);

// The filter of the dialogs that choose music and scene sounds: "All Sound Files" first, then
// each kind the players play (MP3, WAV, MIDI, OGG, FLAC, Opus).
QString soundFileFilter();

} // namespace gf
