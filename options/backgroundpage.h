#pragma once

#include "options/optionspage.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace gf
{

// The "Screen Background" page: a solid colour or a picture, tiled or stretched, with a preview.
class BackgroundPage : public OptionsPage
{
public:
    explicit BackgroundPage(QWidget* parent = nullptr);

    // The background as the splash preview shows it behind the splash picture: the colour, and
    // over it the picture when the picture is chosen.
    QImage backdrop() const;
    // Called after the backdrop changed (set by the dialog).
    std::function<void()> backdropChanged;

private:
    void loadOwn(const ShowOptions& options) override;
    void saveOwn(ShowOptions& options) const override;

    void setPanelColor(const QColor& color);
    void selectColor();
    void chooseColorMode();
    void chooseImageMode();
    bool choosePicture();
    void selectImage();
    void setModeControls(bool imageMode);
    void redrawPreview();
    void changed();
    // The background drawn by the show's own rule at the preview's size: `color`, and over it
    // the picture tiled or stretched when `withPicture` is set and a picture is chosen.
    QImage drawnBackground(const QColor& color, bool withPicture) const;

    QRadioButton* m_colorMode = nullptr;
    QRadioButton* m_imageMode = nullptr;
    QLabel* m_colorPanel = nullptr;
    QColor m_color = Qt::black;
    QPushButton* m_selectColor = nullptr;
    QPushButton* m_selectImage = nullptr;
    QRadioButton* m_tiled = nullptr;
    QRadioButton* m_stretched = nullptr;
    QLabel* m_preview = nullptr;
    QString m_path;
    QImage m_picture; // the chosen picture, decoded
};

} // namespace gf
