/*
 * Builds the check boxes, radio buttons, push buttons and labels of a dialog, each named through
 * named() and owned by `parent` when one is given.
 */
#include "dialogkit/namedcontrols.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace gf
{

QCheckBox* namedCheckBox(const char* name, const QString& caption, QWidget* parent)
{
    return named(new QCheckBox(caption, parent), name);
}

QRadioButton* namedRadio(const char* name, const QString& caption, QWidget* parent)
{
    return named(new QRadioButton(caption, parent), name);
}

QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = named(new QPushButton(caption, parent), name);
    // Without auto-default the button does not become the default when it takes focus.
    b->setAutoDefault(false);
    return b;
}

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // A null name leaves the label unnamed.
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace gf
