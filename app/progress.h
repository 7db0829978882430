#pragma once

#include <QWidget>

class QProgressBar;

namespace gf
{

// A small tool window with one progress bar, shown without a modal loop while long work runs.
class TProgressForm : public QWidget
{
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* owner = nullptr);

    QProgressBar* ProgressBar1 = nullptr;

    // Shows the form centred on its owner with the caption and the bar at 0 of maximum.
    void start(const QString& caption, int maximum);
    void setPosition(int position);
    void finish();
};

// The one progress form of the running tool (null before the main window exists).
TProgressForm* ProgressForm();
void setProgressForm(TProgressForm* form);

} // namespace gf
