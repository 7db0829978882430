/*
 * Implements the tool's prompts with Qt. Each call builds a modal Qt box or dialog parented to the
 * application's active window, runs it, and turns its result into the Prompts types. A cancel
 * gives an empty list, an empty string or nullopt.
 */
#include "app/qtprompts.h"

#include "app/confirmsavedialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace gf
{

namespace
{
QWidget* owner()
{
    return QApplication::activeWindow();
}
} // namespace

Prompts::Button QtPrompts::message(Kind kind, const QString& title, const QString& text,
                                   int buttons)
{
    // Each Kind picks the matching message-box icon; Information is also the starting value.
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case Kind::Information:
        icon = QMessageBox::Information;
        break;
    case Kind::Warning:
        icon = QMessageBox::Warning;
        break;
    case Kind::Critical:
        icon = QMessageBox::Critical;
        break;
    case Kind::Question:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox box(icon, title, text, QMessageBox::NoButton, owner());
    struct Map {
        Button ours;
        QMessageBox::StandardButton qt;
    };
    const Map map[] = {{Ok, QMessageBox::Ok},
                       {Yes, QMessageBox::Yes},
                       {No, QMessageBox::No},
                       {Cancel, QMessageBox::Cancel}};
    // buttons is a bit set of Prompts buttons; each flag that is set adds its Qt standard button,
    // checked in the order Ok, Yes, No, Cancel.
    for (const Map& m : map) {
        if (buttons & m.ours)
            box.addButton(m.qt);
    }
    // With no flags the box still gets Ok, so it has a way to close.
    if (buttons == 0)
        box.addButton(QMessageBox::Ok);
    const int result = box.exec();
    // exec returns the standard button that was pressed, which is mapped back to ours.
    for (const Map& m : map) {
        if (result == m.qt)
            return m.ours;
    }
    // Any other result, such as a close with no matching button, falls back to Cancel if it was
    // offered, else No, else Ok; for example, buttons Yes|No give No.
    return (buttons & Cancel) ? Cancel : ((buttons & No) ? No : Ok);
}

Prompts::Button QtPrompts::confirmSave(const QString& text)
{
    // The choice is read after exec returns.
    ConfirmSaveDialog dlg(text, owner());
    dlg.exec();
    return dlg.choice();
}

QStringList QtPrompts::openFiles(const FileDialog& d)
{
    QFileDialog dlg(owner(), d.title, d.directory, toQtFilter(d.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // multiSelect takes precedence over mustExist; a single selection may name a file that does
    // not exist unless mustExist is set.
    dlg.setFileMode(d.multiSelect
                        ? QFileDialog::ExistingFiles
                        : (d.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    // A folder request replaces the file mode, so only directories can be picked.
    if (d.folder) {
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
    }
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles();
}

QString QtPrompts::saveFile(const FileDialog& d)
{
    QFileDialog dlg(owner(), d.title, d.directory, toQtFilter(d.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Overwrite confirmation stays on unless confirmOverwrite is false.
    if (!d.confirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!d.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(d.defaultSuffix);
    // A cancel or an empty selection gives an empty string; otherwise the first selected file is
    // returned.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

std::optional<QColor> QtPrompts::chooseColor(const QColor& initial)
{
    QColor c = QColorDialog::getColor(initial, owner());
    // getColor returns an invalid colour when the dialog is cancelled.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtPrompts::chooseFont(const QFont& initial)
{
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, initial, owner());
    // ok stays false when the font dialog is cancelled.
    if (!ok)
        return std::nullopt;
    return f;
}

} // namespace gf
