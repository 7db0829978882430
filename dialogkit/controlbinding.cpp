/*
 * Connects each kind of plain control to one value and one change signal by testing the widget's
 * class in a fixed order: button, spin box, slider, line edit, combo box. A control is found with
 * namedControl, shown with setControlValue, read back with controlValue and watched with
 * onControlChanged; a widget of any other class gives an invalid value, takes no value and gets no
 * connection.
 */
#include "dialogkit/controlbinding.h"

#include "platform/commandguard.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <stdexcept>
#include <string>

namespace gf
{

QVariant controlValue(const QWidget* control)
{
    // QAbstractButton covers check boxes and radio buttons alike, so either gives its checked
    // state as a bool.
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->isChecked();
    if (auto* s = qobject_cast<const QSpinBox*>(control))
        return s->value();
    if (auto* s = qobject_cast<const QAbstractSlider*>(control))
        return s->value();
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentIndex();
    return QVariant();
}

void setControlValue(QWidget* control, const QVariant& value)
{
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setChecked(value.toBool());
    else if (auto* s = qobject_cast<QSpinBox*>(control))
        s->setValue(value.toInt());
    else if (auto* s = qobject_cast<QAbstractSlider*>(control))
        s->setValue(value.toInt());
    else if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(value.toString());
    else if (auto* c = qobject_cast<QComboBox*>(control)) {
        const int index = value.toInt();
        // An index outside the list becomes -1: a value of 5 in a combo box of three entries shows
        // no entry.
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    }
}

void onControlChanged(QWidget* control, QObject* context, std::function<void()> changed)
{
    // Every branch connects the same guarded slot with `context`, so the connection ends when
    // `context` is destroyed. Only the combo box listens to activated, which a user's pick emits
    // but setCurrentIndex does not; the other signals also fire when setControlValue changes the
    // value.
    auto slot = guarded(std::move(changed));
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        QObject::connect(b, &QAbstractButton::toggled, context, slot);
    else if (auto* s = qobject_cast<QSpinBox*>(control))
        QObject::connect(s, qOverload<int>(&QSpinBox::valueChanged), context, slot);
    else if (auto* s = qobject_cast<QAbstractSlider*>(control))
        QObject::connect(s, &QAbstractSlider::valueChanged, context, slot);
    else if (auto* e = qobject_cast<QLineEdit*>(control))
        QObject::connect(e, &QLineEdit::textChanged, context, slot);
    else if (auto* c = qobject_cast<QComboBox*>(control))
        QObject::connect(c, qOverload<int>(&QComboBox::activated), context, slot);
}

QWidget* namedControl(const QWidget* root, const char* objectName)
{
    // findChild searches all descendants, not only direct children, and returns one of them when
    // several share the name.
    auto* w = root->findChild<QWidget*>(QString::fromLatin1(objectName));
    if (!w)
        throw std::logic_error(std::string("no control named ") + objectName);
    return w;
}

} // namespace gf
