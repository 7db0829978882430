/*
 * Builds the Splash Screen page: a read-only path with Browse and Remove, a duration spin box, a
 * fade checkbox, a choice of display size and a framed preview. The path, duration and fade
 * controls go through the binding table; the size radios are handled by loadOwn and saveOwn. Every
 * change of path or size calls redrawPreview, which paints the splash picture, placed by
 * splashPreviewRect, over the backdrop that the dialog supplies.
 */
#include "options/splashpage.h"

#include "codecs/pictureloader.h"
#include "dialogkit/namedcontrols.h"
#include "options/optionsfiles.h"
#include "options/splashgeometry.h"
#include "platform/commandguard.h"
#include "platform/error.h"
#include "platform/previewdrawing.h"
#include "platform/screen.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gf
{

SplashPage::SplashPage(QWidget* parent) : OptionsPage(parent)
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(wrappedText(QStringLiteral("Browse an image file to display a splash screen "
                                                 "when the screensaver strarts.")),
                      0, 0, 1, 2);
    m_path = named(new QLineEdit, "SplashScreenImageEdit");
    m_path->setReadOnly(true);
    QPushButton* browseButton = namedButton("BrowseSplashButton", QStringLiteral("Browse..."));
    QPushButton* removeButton = namedButton("RemoveSplashButton", QStringLiteral("Remove"));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browseButton);
    pathRow->addWidget(removeButton);
    layout->addLayout(pathRow, 1, 0, 1, 2);

    auto* settings = new QVBoxLayout;
    auto* intervalRow = new QHBoxLayout;
    auto* interval = named(new QSpinBox, "SplashIntervalSpinEdit");
    interval->setRange(1, 10);
    intervalRow->addWidget(new QLabel(QStringLiteral("Show splash screen for ")));
    intervalRow->addWidget(interval);
    intervalRow->addWidget(new QLabel(QStringLiteral("seconds")));
    intervalRow->addStretch(1);
    settings->addLayout(intervalRow);
    settings->addWidget(
        namedCheckBox("SplashFadeOutCheckBox", QStringLiteral("Splash Fade In  Effect")));
    auto* size = new QGroupBox(QStringLiteral("Display size"));
    auto* sizeLayout = new QVBoxLayout(size);
    m_actualSize = namedRadio("ActualSizeRadioButton", QStringLiteral("Actual Size"));
    m_fullScreen = namedRadio("FullScreenRadioButton", QStringLiteral("Full Screen(Keep ratios)"));
    sizeLayout->addWidget(m_actualSize);
    sizeLayout->addWidget(m_fullScreen);
    settings->addWidget(size);
    settings->addStretch(1);
    layout->addLayout(settings, 2, 0);
    m_preview = previewBox("SplashPreviewImage", kOptionsPreviewBox);
    layout->addWidget(framed(m_preview), 2, 1, Qt::AlignTop);
    layout->setRowStretch(3, 1);

    // Called after every named control exists, since bind() looks them up by name.
    bind({{"SplashScreenImageEdit", "SplashScreenImage"},
          {"SplashIntervalSpinEdit", "SplashInterval"},
          {"SplashFadeOutCheckBox", "SplashFadeOut"}});
    connect(browseButton, &QPushButton::clicked, this, guarded([this] { browse(); }));
    connect(removeButton, &QPushButton::clicked, this, guarded([this] { remove(); }));
    connect(m_actualSize, &QRadioButton::clicked, this, guarded([this] { redrawPreview(); }));
    connect(m_fullScreen, &QRadioButton::clicked, this, guarded([this] { redrawPreview(); }));
}

void SplashPage::loadOwn(const ShowOptions& o)
{
    (o.splashFullScreen == 1 ? m_fullScreen : m_actualSize)->setChecked(true);
    redrawPreview();
}

void SplashPage::saveOwn(ShowOptions& o) const
{
    o.splashFullScreen = m_fullScreen->isChecked() ? 1 : 0;
}

void SplashPage::browse()
{
    const QStringList files =
        prompts().openFiles(openPictureDialog(QStringLiteral("Choose the Splash Screen Picture")));
    // A cancelled dialog gives an empty list and leaves the page unchanged; otherwise only the
    // first chosen file is used.
    if (files.isEmpty())
        return;
    m_path->setText(files.first());
    redrawPreview();
}

void SplashPage::remove()
{
    m_path->clear();
    redrawPreview();
}

void SplashPage::redrawPreview()
{
    // The backdrop, or plain black at the box size when the callback is unset or returns no image.
    QImage preview = backdrop ? backdrop() : QImage();
    if (preview.isNull()) {
        preview = QImage(kOptionsPreviewBox, QImage::Format_RGB32);
        preview.fill(Qt::black);
    }
    const QString path = m_path->text();
    if (!path.isEmpty()) {
        // A missing file is reported and the path cleared; remove() calls redrawPreview again,
        // which then draws the bare backdrop, and the return ends this pass.
        if (!QFileInfo::exists(path)) {
            showInformation(QStringLiteral("Can not locate splash screen file!"));
            remove();
            return;
        }
        QImage splash;
        try {
            splash = loadShowablePicture(path);
        } catch (const Error& e) {
            showError(e.text());
            return;
        }
        // The box stands for the real screen, so Actual Size shows the picture at its share of the
        // screen's size.
        drawPictureScaled(preview,
                          splashPreviewRect(m_fullScreen->isChecked(), splash.size(),
                                            kOptionsPreviewBox, screenSize()),
                          splash);
    }
    m_preview->setPixmap(QPixmap::fromImage(preview));
}

} // namespace gf
