#pragma once

#include "project/captionfields.h"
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

    // Where the scene shown next stands in the show (from 0), for the caption's fields.
    void setPlace(int scene, int count);

private:
    void loadOwn(const Scene& scene) override;
    void written(SceneKey key) override;
    void showFont(const Scene& scene);
    void showPosition(const Scene& scene);
    void chooseFont();
    // Shows the caption with its fields filled beside it, when it has fields.
    void showFilled(const Scene& scene);

    QLineEdit* m_caption = nullptr;
    QLabel* m_filled = nullptr;
    int m_sceneNumber = 0;
    int m_sceneCount = 0;
    QString m_factsPath; // the photo the facts below were read from
    CaptionFacts m_facts;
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
