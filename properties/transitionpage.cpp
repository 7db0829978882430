/*
 * Builds the Transition page and wires its controls. The list rows follow transitionChoices(), so
 * a row index picks a choice directly. Picking a row writes the scene's TransitionMode through
 * ScenePage::write. The speed box writes through the separate writeSpeed callback instead of a
 * scene key. Each slot runs through guarded. The "Set Available Transitions" button is enabled
 * only while the random choice is shown or picked.
 */
#include "properties/transitionpage.h"

#include "dialogkit/namedcontrols.h"
#include "platform/commandguard.h"
#include "properties/transitionchoices.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace gf
{

TransitionPage::TransitionPage(QWidget* parent) : ScenePage(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* selection = named(new QGroupBox(QStringLiteral("Transition Selection"), this),
                            "TransitionSelectionGroupBox");
    auto* selectionLayout = new QVBoxLayout(selection);
    m_styles = named(new QListWidget(selection), "TransitionListBox");
    // Rows are added in transitionChoices() order; styleClicked and loadOwn rely on row i being
    // choice i.
    for (const TransitionChoice& c : transitionChoices())
        m_styles->addItem(c.text);
    m_setAvailable = namedButton("SetAvailableTransitionsButton",
                                 QStringLiteral("Set Available Transitions"), selection);
    selectionLayout->addWidget(m_styles);
    selectionLayout->addWidget(m_setAvailable, 0, Qt::AlignRight);
    layout->addWidget(selection, 1);

    auto* speed = named(new QGroupBox(QStringLiteral("Transition Speed (Global Setting) "), this),
                        "TransitionSpeedGroupBox");
    auto* speedLayout = new QHBoxLayout(speed);
    speedLayout->addWidget(namedLabel(nullptr, QStringLiteral("speed:"), speed));
    m_speed = named(new QSpinBox(speed), "TransitionStepEdit");
    m_speed->setRange(1, 10);
    m_speed->setAccessibleName(QStringLiteral("Transition speed"));
    speedLayout->addWidget(m_speed);
    speedLayout->addWidget(
        namedLabel(nullptr, QStringLiteral("(notes: 1-slowest...10-fatest.)"), speed));
    speedLayout->addStretch(1);
    layout->addWidget(speed);

    connect(m_styles, &QListWidget::currentRowChanged, this,
            guarded([this](int row) { styleClicked(row); }));
    connect(m_setAvailable, &QPushButton::clicked, this, guarded([this] {
                if (setAvailableTransitions)
                    setAvailableTransitions();
            }));
    // loadSpeed sets the value under a Filling guard; without the filling() check, showing the
    // speed would write it straight back.
    connect(m_speed, qOverload<int>(&QSpinBox::valueChanged), this, guarded([this](int step) {
                if (!filling() && writeSpeed)
                    writeSpeed(step);
            }));
}

void TransitionPage::loadSpeed(int step)
{
    const Filling filling(*this);
    // A stored step outside 1 to 10 is shown clamped: 0 shows as 1 and 15 as 10.
    m_speed->setValue(std::clamp(step, 1, 10));
}

void TransitionPage::loadOwn(const Scene& scene)
{
    const int row = transitionChoiceRow(scene.transitionMode);
    // This fires currentRowChanged, but load() holds the Filling guard, so styleClicked writes
    // nothing. For an unknown number the row is -1, and clearSelection leaves no item highlighted.
    m_styles->setCurrentRow(row);
    if (row < 0)
        m_styles->clearSelection();
    m_setAvailable->setEnabled(scene.transitionMode == kRandomTransition);
}

void TransitionPage::styleClicked(int row)
{
    if (filling())
        return;
    const QList<TransitionChoice>& rows = transitionChoices();
    // Row -1 arrives when the list's current row is cleared; it writes nothing.
    if (row < 0 || row >= rows.size())
        return;
    const int number = rows[row].number;
    m_setAvailable->setEnabled(number == kRandomTransition);
    write({{SceneKey::TransitionMode, number}});
}

} // namespace gf
