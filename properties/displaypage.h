#pragma once

#include "properties/scenepage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QSpinBox;

namespace gf
{

// The "Display" page: how large the picture shows (and what fills the screen around a picture
// that keeps its ratio), how long the scene lasts, the sound played when it appears, and how the
// picture moves while it shows.
class DisplayPage : public ScenePage
{
public:
    explicit DisplayPage(QWidget* parent = nullptr);

    // Called after a change of how the picture shows (set by the dialog).
    std::function<void()> showingChanged;
    // Names the current screen size in the size group's title.
    void showScreenSize();

private:
    void loadOwn(const Scene& scene) override;
    void written(SceneKey key) override;
    void setSizeControls(int code);
    void sizeChosen(int index);
    void browseSound();
    void showSound(const QString& path);
    void removeSound();

    QGroupBox* m_sizeGroup = nullptr;
    QComboBox* m_size = nullptr;
    QCheckBox* m_keepRatio = nullptr;
    QCheckBox* m_backdrop = nullptr;
    QLabel* m_durationLabel = nullptr;
    QScrollBar* m_duration = nullptr;
    QLineEdit* m_sound = nullptr;
    QComboBox* m_motion = nullptr;
    QSpinBox* m_motionAmount = nullptr;
};

} // namespace gf
