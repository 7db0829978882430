/*
 * Holds one tool-window progress bar and a global pointer to it. setProgressForm stores the form,
 * which is not owned here, and ProgressForm returns it; the pointer is null until one is set.
 * start titles the window, resets the bar and centres the window on its owner before showing it.
 * setPosition moves the bar, and finish hides the window.
 */
#include "app/progress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace gf
{

namespace
{
TProgressForm* g_form = nullptr;
}

TProgressForm* ProgressForm()
{
    return g_form;
}

void setProgressForm(TProgressForm* form)
{
    g_form = form;
}

TProgressForm::TProgressForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(ProgressBar1);
    setFixedSize(272, 38);
}

void TProgressForm::start(const QString& caption, int maximum)
{
    setWindowTitle(caption);
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(0);
    if (QWidget* owner = parentWidget()) {
        QRect r = owner->frameGeometry();
        // Centring puts the owner's frame centre at the form's middle: the centre minus half the
        // form's width and height gives its top-left corner.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // Events other than user input run here, so the form paints while the work holds the thread,
    // and no click or key reaches the windows meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgressForm::setPosition(int position)
{
    ProgressBar1->setValue(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgressForm::finish()
{
    hide();
}

} // namespace gf
