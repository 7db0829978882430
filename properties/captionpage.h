#pragma once

#include "properties/scenepage.h"

#include <QColor>
#include <QFont>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace gf
{

// The "Caption" page: whether the caption shows, its text, font and colour, shadow and
// position.
class CaptionPage : public ScenePage
{
public:
    explicit CaptionPage(QWidget* parent = nullptr);

private:
    void loadOwn(const Scene& scene) override;
    void written(SceneKey key) override;
    void showFont(const Scene& scene);
    void showPosition(const Scene& scene);
    void chooseFont();

    QLineEdit* m_caption = nullptr;
    QLabel* m_fontPanel = nullptr;
    QFont m_font;
    QColor m_color;
    QComboBox* m_position = nullptr;
    QLabel* m_xLabel = nullptr;
    QLabel* m_yLabel = nullptr;
    QLabel* m_xPercent = nullptr;
    QLabel* m_yPercent = nullptr;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;
};

} // namespace gf
