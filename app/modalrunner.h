#pragma once

#include <functional>

class QDialog;

namespace gf
{

// Every modal window the main window opens (the tip of the day, the about box, ...) is shown
// through here. The program shows it with QDialog::exec(); tests install a runner that looks
// at the dialog and closes it, so that no test waits for a user.
using ModalRunner = std::function<int(QDialog& dialog)>;

// Shows the dialog modally and returns its result.
int runModal(QDialog& dialog);
// Installs a runner (an empty one restores exec()) and returns the previous one.
ModalRunner setModalRunner(ModalRunner runner);

} // namespace gf
