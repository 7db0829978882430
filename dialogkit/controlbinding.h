#pragma once

#include <QVariant>
#include <functional>

class QObject;
class QWidget;

namespace gf
{

// A plain control is one whose value is its setting's value as it stands: a check box or radio
// button (bool), a spin box, scroll bar or slider (int), a line edit (QString), a combo box (its
// current index, int). A dialog page lists its plain controls in one table (the control's
// objectName and its setting's key) and loads, saves and watches them through these.

// The control's value; an invalid QVariant for a kind of control not listed above.
QVariant controlValue(const QWidget* control);
// Shows `value` in the control (a combo box index out of range shows no entry).
void setControlValue(QWidget* control, const QVariant& value);
// Runs `changed` through the command guard whenever the control's value changes (for a combo
// box: when the user picks an entry).
void onControlChanged(QWidget* control, QObject* context, std::function<void()> changed);

// The control named `objectName` below `root`; throws std::logic_error when there is none (a
// table that names a control the page does not have).
QWidget* namedControl(const QWidget* root, const char* objectName);

} // namespace gf
