#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace gf
{

// Controls made with their objectName, the name tests and accessibility tools find them by.

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* namedCheckBox(const char* name, const QString& caption, QWidget* parent = nullptr);
QRadioButton* namedRadio(const char* name, const QString& caption, QWidget* parent = nullptr);
// A button that Enter does not press.
QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent = nullptr);
// A label; without a name when `name` is null.
QLabel* namedLabel(const char* name, const QString& text, QWidget* parent = nullptr);

} // namespace gf
