#pragma once

#include "properties/scenepage.h"

class QListWidget;
class QPushButton;
class QSpinBox;

namespace gf
{

// The "Transition" page: the scene's transition style, and the speed of every transition (a
// global setting, shown here too).
class TransitionPage : public ScenePage
{
public:
    explicit TransitionPage(QWidget* parent = nullptr);

    // Shows the global transition speed; writes nothing.
    void loadSpeed(int step);
    // Set by the dialog: writes the global transition speed.
    std::function<void(int step)> writeSpeed;
    // Set by the dialog: "Set Available Transitions".
    std::function<void()> setAvailableTransitions;

private:
    void loadOwn(const Scene& scene) override;
    void styleClicked(int row);

    QListWidget* m_styles = nullptr;
    QPushButton* m_setAvailable = nullptr;
    QSpinBox* m_speed = nullptr;
};

} // namespace gf
