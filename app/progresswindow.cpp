/*
 * Provides the progress window and a scope that shows it. ProgressScope calls start when it is
 * built and finish when it is destroyed, so the window hides when the work's scope ends, also when
 * an exception leaves it. Positions in between go through the scope to the bar. After each one, a
 * pass of events other than user input runs.
 */
#include "app/progresswindow.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace gf
{

ProgressWindow::ProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_bar);
    setFixedSize(272, 38);
}

void ProgressWindow::start(const QString& caption, int maximum)
{
    setWindowTitle(caption);
    m_bar->setRange(0, maximum);
    m_bar->setValue(0);
    if (QWidget* owner = parentWidget()) {
        QRect r = owner->frameGeometry();
        // Centred on the owner's frame; a window without an owner is not moved.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::setPosition(int position)
{
    m_bar->setValue(position);
    // Lets painting happen between steps, while the loading loop holds the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::finish()
{
    hide();
}

ProgressScope::ProgressScope(ProgressWindow& window, const QString& caption, int maximum)
    : m_window(window)
{
    m_window.start(caption, maximum);
}

ProgressScope::~ProgressScope()
{
    m_window.finish();
}

} // namespace gf
