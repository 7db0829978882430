/*
 * Edits the show's background: a solid colour or a picture file, drawn tiled or stretched, with a
 * preview. loadOwn and saveOwn carry the controls to and from ShowOptions, where mode and draw
 * style are coded 1 and 2. The picture lives in two fields, m_path and the decoded m_picture.
 * redrawPreview hides the preview and clears both when the path is empty or the file is gone.
 * drawnBackground renders through showBackground at the preview's size, and every action that can
 * alter the backdrop ends in changed().
 */
#include "options/backgroundpage.h"

#include "codecs/pictureloader.h"
#include "dialogkit/namedcontrols.h"
#include "engine/showbackground.h"
#include "options/optionsfiles.h"
#include "platform/commandguard.h"
#include "platform/error.h"
#include "platform/pictureadapter.h"
#include "platform/prompts.h"
#include "project/colorref.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gf
{

BackgroundPage::BackgroundPage(QWidget* parent) : OptionsPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        wrappedText(QStringLiteral("Customize background color and image of the screensaver.")));
    auto* group = new QGroupBox(QStringLiteral("Background Setting"));
    auto* grid = new QGridLayout(group);
    m_colorMode = namedRadio("SelectColorRadioButton", QStringLiteral("Solid Color:"));
    m_colorPanel = named(new QLabel, "BackgroundColorPanel");
    m_colorPanel->setFixedSize(60, 22);
    m_colorPanel->setAutoFillBackground(true);
    m_colorPanel->setFrameShape(QFrame::Box);
    m_selectColor = namedButton("SelectColorButton", QStringLiteral("Select Color"));
    m_imageMode = namedRadio("SelectImageRadioButton", QStringLiteral("Image"));
    m_selectImage = namedButton("SelectImageButton", QStringLiteral("Select Image"));
    auto* drawMode = new QGroupBox(QStringLiteral("Draw Mode:"));
    auto* drawLayout = new QHBoxLayout(drawMode);
    m_tiled = namedRadio("TiledRadioButton", QStringLiteral("Tiled"));
    m_stretched = namedRadio("StrechRadioButton", QStringLiteral("Strech"));
    drawLayout->addWidget(m_tiled);
    drawLayout->addWidget(m_stretched);
    grid->addWidget(m_colorMode, 0, 0);
    grid->addWidget(m_colorPanel, 0, 1);
    grid->addWidget(m_selectColor, 0, 2);
    grid->addWidget(m_imageMode, 1, 0);
    grid->addWidget(m_selectImage, 1, 2);
    grid->addWidget(drawMode, 2, 0, 1, 3);
    m_preview = previewBox("backgroundimage", kOptionsPreviewBox);
    auto* row = new QHBoxLayout;
    row->addWidget(group, 1);
    row->addWidget(framed(m_preview), 0, Qt::AlignTop);
    layout->addLayout(row);
    layout->addStretch(1);

    connect(m_selectColor, &QPushButton::clicked, this, guarded([this] { selectColor(); }));
    connect(m_colorMode, &QRadioButton::clicked, this, guarded([this] { chooseColorMode(); }));
    connect(m_imageMode, &QRadioButton::clicked, this, guarded([this] { chooseImageMode(); }));
    connect(m_selectImage, &QPushButton::clicked, this, guarded([this] { selectImage(); }));
    // Tiled and stretched lay the picture out differently, so either button redraws the preview
    // before notifying.
    for (QRadioButton* b : {m_tiled, m_stretched}) {
        connect(b, &QRadioButton::clicked, this, guarded([this] {
                    redrawPreview();
                    changed();
                }));
    }
}

void BackgroundPage::loadOwn(const ShowOptions& o)
{
    setPanelColor(colorFromColorRef(o.backgroundColor));
    m_path = QString::fromStdString(o.backgroundImage);
    (o.backgroundImageMode == 1 ? m_tiled : m_stretched)->setChecked(true);
    // Drawing the preview reports a missing file and forgets it.
    redrawPreview();
    // Picture mode needs a mode other than 1, a path, and an existing file. redrawPreview has just
    // cleared a missing path, so a saved mode 2 whose file was deleted opens in colour mode.
    const bool imageMode = o.backgroundMode != 1 && !m_path.isEmpty() && QFileInfo::exists(m_path);
    (imageMode ? m_imageMode : m_colorMode)->setChecked(true);
    setModeControls(imageMode);
}

void BackgroundPage::saveOwn(ShowOptions& o) const
{
    // Codes: tiled 1, stretched 2; colour 1, picture 2. The path is saved even in colour mode, so
    // switching back later finds the same picture.
    o.backgroundImageMode = m_tiled->isChecked() ? 1 : 2;
    o.backgroundMode = m_colorMode->isChecked() ? 1 : 2;
    o.backgroundColor = colorRefFromColor(m_color);
    o.backgroundImage = m_path.toStdString();
}

QImage BackgroundPage::backdrop() const
{
    return drawnBackground(m_color, m_imageMode->isChecked());
}

QImage BackgroundPage::drawnBackground(const QColor& color, bool withPicture) const
{
    ShowOptions o;
    // Falls back to colour mode when no picture is decoded, so showBackground is never asked for a
    // picture that failed to load.
    o.backgroundMode = withPicture && !m_picture.isNull() ? 2 : 1;
    o.backgroundColor = colorRefFromColor(color);
    o.backgroundImageMode = m_tiled->isChecked() ? 1 : 2;
    // The conversion to Picture runs only when the picture will be drawn.
    const Picture picture = o.backgroundMode == 2 ? toPicture(m_picture) : Picture();
    return imageView(showBackground(o, picture, toSize(kOptionsPreviewBox)));
}

void BackgroundPage::changed()
{
    // The hook may be unset; calling an empty std::function would throw std::bad_function_call.
    if (backdropChanged)
        backdropChanged();
}

void BackgroundPage::setPanelColor(const QColor& color)
{
    m_color = color;
    QPalette pal = m_colorPanel->palette();
    pal.setColor(QPalette::Window, color);
    m_colorPanel->setPalette(pal);
}

void BackgroundPage::selectColor()
{
    // When the prompt gives no colour, the colour and panel stay as they were and nothing is
    // announced.
    const std::optional<QColor> color = prompts().chooseColor(m_color);
    if (!color)
        return;
    setPanelColor(*color);
    changed();
}

void BackgroundPage::setModeControls(bool imageMode)
{
    m_selectColor->setEnabled(!imageMode);
    m_selectImage->setEnabled(imageMode);
    m_tiled->setEnabled(imageMode);
    m_stretched->setEnabled(imageMode);
}

void BackgroundPage::chooseColorMode()
{
    setModeControls(false);
    changed();
}

// With no path yet, choosing picture mode asks for a file at once. Cancelling puts the radio and
// controls back to colour mode. changed() runs either way.
void BackgroundPage::chooseImageMode()
{
    setModeControls(true);
    if (m_path.isEmpty()) {
        if (choosePicture()) {
            redrawPreview();
        } else {
            m_colorMode->setChecked(true);
            setModeControls(false);
        }
    }
    changed();
}

// Only the first of the returned files is used. An empty list means nothing was chosen, and m_path
// keeps its old value.
bool BackgroundPage::choosePicture()
{
    const QStringList files =
        prompts().openFiles(openPictureDialog(QStringLiteral("Choose the Background Picture")));
    if (files.isEmpty())
        return false;
    m_path = files.first();
    return true;
}

// Redraws even after a cancelled choice, which also reports the kept file if it has vanished
// since.
void BackgroundPage::selectImage()
{
    choosePicture();
    redrawPreview();
    changed();
}

void BackgroundPage::redrawPreview()
{
    if (m_path.isEmpty()) {
        m_preview->hide();
        m_picture = QImage();
        return;
    }
    // A vanished file is reported once, and the path is forgotten so saveOwn does not write it
    // back.
    if (!QFileInfo::exists(m_path)) {
        showInformation(QStringLiteral("Can not locate background image file!"));
        m_preview->hide();
        m_picture = QImage();
        m_path.clear();
        return;
    }
    QImage picture;
    // On a load error m_picture is left as it was, along with the preview.
    try {
        picture = loadShowablePicture(m_path);
    } catch (const Error& e) {
        // The preview keeps what it showed.
        showError(e.text());
        return;
    }
    m_picture = picture;
    // The picture alone, over black, as the show lays it out.
    m_preview->setPixmap(QPixmap::fromImage(drawnBackground(Qt::black, true)));
    m_preview->show();
}

} // namespace gf
