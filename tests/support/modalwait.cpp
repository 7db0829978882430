/*
 * Every 10 ms while the event loop runs, checks whether the active modal widget is a QDialog. Once
 * one appears, it goes to the test's action, and a timer is then armed that fails the test and
 * rejects the dialog if it is still visible after the limit.
 */
#include "tests/support/modalwait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace gf::test
{

namespace
{
// Fails the test and closes the dialog when it is still open after `limitMs`.
void rejectIfLeftOpen(QDialog* dialog, int limitMs)
{
    // With the dialog as context object, the single shot is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(limitMs, dialog, [dialog, limitMs] {
        if (!dialog->isVisible())
            return;
        ADD_FAILURE() << "the dialog " << dialog->objectName().toStdString() << " was still open "
                      << limitMs << " ms after the test worked it";
        dialog->reject();
    });
}
} // namespace

void whenModal(std::function<void(QDialog*)> action, int limitMs)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action, limitMs] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog && !clock->hasExpired(limitMs))
            return;
        poll->stop();
        poll->deleteLater();
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog came within " << limitMs << " ms";
            return;
        }
        // The action may delete the dialog; the QPointer then turns null and no timer is armed.
        QPointer<QDialog> shown(dialog);
        action(dialog);
        if (shown && shown->isVisible())
            rejectIfLeftOpen(shown, limitMs);
    });
    poll->start();
}

} // namespace gf::test
