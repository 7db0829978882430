#pragma once

#include "engine/randomsource.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace gf
{

// "Tip of the Day": one tip drawn at random from a text file of one tip
// a line, Next for another one, and "Show tips at startup", which every close writes to
// [Tip] ShowAtStart of Runs.ini, by the Close button, Escape or the window's close box alike.
// Each showing is a fresh form.
class TipForm : public QDialog
{
    Q_OBJECT
public:
    // tipsFile: tips.txt (a missing or empty one gives "No tips available !");
    // runsIni: the Runs.ini that holds the switch (a missing one reads as on).
    TipForm(const QString& tipsFile, const QString& runsIni, QWidget* parent = nullptr);

    // The tips as loaded (never empty) and the one on show.
    const QStringList& tips() const { return m_tips; }
    int tipIndex() const { return m_index; }
    QString shownText() const;

    QCheckBox* showAtStartBox() const { return m_showAtStart; }
    QPushButton* nextButton() const { return m_next; }

    // The text shown when there is no tip.
    static QString noTipsText() { return QStringLiteral("No tips available !"); }

    // Every way of closing ends here: the switch is written, then the form closes.
    void done(int result) override;

private:
    void nextClick();
    void showTip(int index);

    QString m_runsIni;
    QStringList m_tips;
    int m_index = 0;
    RandomSource m_random;
    QLabel* m_tipText = nullptr;
    QCheckBox* m_showAtStart = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace gf
