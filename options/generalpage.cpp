/*
 * Builds the General options page: three exit-condition checkboxes, two picture-order checkboxes
 * and a monitors combo box, each created under an object name. Its loadOwn and saveOwn do nothing,
 * so the bind pairs at the end are the page's only link between these controls and the settings.
 * An object name given here has to match its entry in bind exactly.
 */
#include "options/generalpage.h"

#include "dialogkit/namedcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gf
{

namespace
{

// Word-wraps the label, so long notes wrap to the page width instead of widening the page.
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
    // What a desk with several monitors shows, in the order of the setting's values.
    auto* monitors = named(new QComboBox, "MonitorsComboBox");
    // An item's position in this list is its index in the combo box, so reordering or inserting
    // items changes what each index stands for.
    monitors->addItems({QStringLiteral("The primary monitor only"),
                        QStringLiteral("The same show on every monitor"),
                        QStringLiteral("Each monitor its own order"),
                        QStringLiteral("One picture across all monitors")});
    auto* monitorsRow = new QHBoxLayout;
    QLabel* monitorsLabel = namedLabel("MonitorsLabel", QStringLiteral("Monitors:"));
    // setBuddy ties the label to the combo box it names.
    monitorsLabel->setBuddy(monitors);
    monitorsRow->addWidget(monitorsLabel);
    monitorsRow->addWidget(monitors, 1);
    imagesLayout->addLayout(monitorsRow);
    layout->addWidget(images);
    layout->addWidget(
        text(QStringLiteral("Notes: Press \"Esc\" key to exist screensaver at anytime.")));
    layout->addStretch(1);

    // Each pair's first name is an object name given to a control above; the second is the setting
    // it goes with. A control renamed above has to be renamed here as well.
    bind({{"ExitOnMouseMoveCheckBox", "ExitOnMouseMove"},
          {"ExitOnMouseClickCheckBox", "ExitOnMouseClick"},
          {"ExitOnKeyPressCheckBox", "ExitOnKeyPress"},
          {"ShowImageRandomlyCheckBox", "ShowImageRandomly"},
          {"ClearOldImageCheckBox", "ClearOldImage"},
          {"MonitorsComboBox", "Monitors"}});
}

} // namespace gf
