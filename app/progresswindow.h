#pragma once

#include <QWidget>

class QProgressBar;

namespace gf
{

// A small tool window with one progress bar, shown without a modal loop while long work runs
// (loading pictures). While it shows, it lets the events through that are not the user's
// input, so the windows stay painted.
class ProgressWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* owner = nullptr);

    // Shows the window centred on its owner with the caption and the bar at 0 of maximum.
    void start(const QString& caption, int maximum);
    void setPosition(int position);
    void finish();

    QProgressBar* bar() const { return m_bar; }

private:
    QProgressBar* m_bar = nullptr;
};

// Shows the progress window for the length of one piece of work.
class ProgressScope
{
public:
    ProgressScope(ProgressWindow& window, const QString& caption, int maximum);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void setPosition(int position) { m_window.setPosition(position); }

private:
    ProgressWindow& m_window;
};

} // namespace gf
