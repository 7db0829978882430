#include "options/generalpage.h"

#include "dialogkit/namedcontrols.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace gf
{

namespace
{

QLabel* text(const QString& s)
{
    auto* l = new QLabel(s);
    l->setWordWrap(true);
    return l;
}

} // namespace

GeneralPage::GeneralPage(QWidget* parent) : OptionsPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text(QStringLiteral(
        "Set the default Screensaver Exit  Events and some images global properties.")));
    auto* exits = new QGroupBox(QStringLiteral("Screensaver Exit Conditions"));
    auto* exitsLayout = new QVBoxLayout(exits);
    exitsLayout->addWidget(
        namedCheckBox("ExitOnMouseMoveCheckBox", QStringLiteral("Mouse Move Event")));
    exitsLayout->addWidget(
        namedCheckBox("ExitOnMouseClickCheckBox", QStringLiteral("Mouse Button Click")));
    exitsLayout->addWidget(
        namedCheckBox("ExitOnKeyPressCheckBox", QStringLiteral("Keyboard button press")));
    layout->addWidget(exits);
    auto* images = new QGroupBox(QStringLiteral("Screensaver Images "));
    auto* imagesLayout = new QVBoxLayout(images);
    imagesLayout->addWidget(namedCheckBox("ShowImageRandomlyCheckBox",
                                          QStringLiteral("Show all images in random order")));
    imagesLayout->addWidget(namedCheckBox(
        "ClearOldImageCheckBox", QStringLiteral("Clear old image before next image show")));
    layout->addWidget(images);
    layout->addWidget(
        text(QStringLiteral("Notes: Press \"Esc\" key to exist screensaver at anytime.")));
    layout->addStretch(1);

    bind({{"ExitOnMouseMoveCheckBox", "ExitOnMouseMove"},
          {"ExitOnMouseClickCheckBox", "ExitOnMouseClick"},
          {"ExitOnKeyPressCheckBox", "ExitOnKeyPress"},
          {"ShowImageRandomlyCheckBox", "ShowImageRandomly"},
          {"ClearOldImageCheckBox", "ClearOldImage"}});
}

} // namespace gf
