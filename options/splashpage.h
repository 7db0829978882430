#pragma once

#include "options/optionspage.h"

#include <QImage>
#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace gf
{

// The "Splash Screen" page: the picture shown when the screen saver starts, for how long, faded
// in or not, at its size or the screen's, with a preview on the screen's background.
class SplashPage : public OptionsPage
{
public:
    explicit SplashPage(QWidget* parent = nullptr);

    // What the preview draws the splash picture on (set by the dialog).
    std::function<QImage()> backdrop;
    void redrawPreview();

private:
    void loadOwn(const ShowOptions& options) override;
    void saveOwn(ShowOptions& options) const override;
    void browse();
    void remove();

    QLineEdit* m_path = nullptr;
    QRadioButton* m_actualSize = nullptr;
    QRadioButton* m_fullScreen = nullptr;
    QLabel* m_preview = nullptr;
};

} // namespace gf
