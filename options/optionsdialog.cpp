#include "options/optionsdialog.h"

#include "codecs/pictureloader.h"
#include "engine/transitionstyles.h"
#include "options/splashgeometry.h"
#include "options/transitionset.h"
#include "picshow/PicShow.h"
#include "picshow/samplepictures.h"
#include "platform/error.h"
#include "platform/musicplayer.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "project/colorref.h"
#include "project/inistore.h"
#include "project/musiclist.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/showoptionsstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace gf
{

using namespace gf::ini;

namespace
{

const QSize kPreviewBox(188, 141);
const QSize kTransitionPreview(168, 126);

const QString kPictureFilter = QStringLiteral(
    "All Formats(*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif)|"
    "*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif|GIF Image "
    "(*.gif)|*.gif|JPEG Image (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp"
    "|PNG Image (*.png)|*.png|WebP Image (*.webp)|*.webp|TIFF Image (*.tif;*.tiff)|*.tif;*.tiff|"
    "HEIC Image (*.heic;*.heif)|*.heic;*.heif|AVIF Image (*.avif)|*.avif");

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* checkBox(const char* name, const char* caption)
{
    return named(new QCheckBox(QString::fromUtf8(caption)), name);
}

QRadioButton* radio(const char* name, const char* caption)
{
    return named(new QRadioButton(QString::fromUtf8(caption)), name);
}

QPushButton* button(const char* name, const char* caption)
{
    auto* b = named(new QPushButton(QString::fromUtf8(caption)), name);
    b->setAutoDefault(false);
    return b;
}

QLabel* text(const QString& s)
{
    auto* l = new QLabel(s);
    l->setWordWrap(true);
    return l;
}

QLabel* previewLabel(const char* name, QSize size)
{
    auto* l = named(new QLabel, name);
    l->setFixedSize(size);
    l->setFrameShape(QFrame::NoFrame);
    return l;
}

QWidget* framed(QWidget* inner)
{
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(inner);
    return frame;
}

Prompts::FileDialog openDialog(const QString& filter)
{
    Prompts::FileDialog d;
    d.title = QStringLiteral("Open");
    d.filter = filter;
    d.mustExist = true;
    return d;
}

} // namespace

OptionsDialog::OptionsDialog(Project& project, MusicPlayer& player, QWidget* parent)
    : QDialog(parent), m_project(project), m_player(player),
      m_checked(transitionSetStyles().size(), true),
      m_sampleA(sampleOldPicture(kTransitionPreview)),
      m_sampleB(sampleNewPicture(kTransitionPreview))
{
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(QStringLiteral("Global Settings"));
    setModal(true);

    m_pages = named(new QTabWidget(this), "PageControl1");
    // Every page's tab stays in view.
    m_pages->setUsesScrollButtons(false);
    m_pages->addTab(buildGeneralPage(), QStringLiteral("General"));
    m_pages->addTab(buildSplashPage(), QStringLiteral("Splash Screen"));
    m_pages->addTab(buildBackgroundPage(), QStringLiteral("Screen Background"));
    m_pages->addTab(buildMusicPage(), QStringLiteral("Background Music"));
    m_pages->addTab(buildTransitionPage(), QStringLiteral("Transition Effects"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = button("OKBtn", "OK");
    ok->setDefault(true);
    QPushButton* cancel = button("CancelBtn", "Cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_player.onError = [this](const QString& message) {
        if (!m_closed)
            showError(message);
    };

    m_pages->setCurrentIndex(0);
    load();
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) { pageChanged(index); });
}

OptionsDialog::~OptionsDialog()
{
    stopPreview();
    m_player.onError = nullptr;
    m_player.stop();
}

void OptionsDialog::setPage(Page page)
{
    m_pages->setCurrentIndex(int(page));
}

// --- Pages -----------------------------------------------------------------------------------

QWidget* OptionsDialog::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text(QStringLiteral(
        "Set the default Screensaver Exit  Events and some images global properties.")));
    auto* exits = new QGroupBox(QStringLiteral("Screensaver Exit Conditions"));
    auto* exitsLayout = new QVBoxLayout(exits);
    m_exitOnMouseMove = checkBox("ExitOnMouseMoveCheckBox", "Mouse Move Event");
    m_exitOnMouseClick = checkBox("ExitOnMouseClickCheckBox", "Mouse Button Click");
    m_exitOnKeyPress = checkBox("ExitOnKeyPressCheckBox", "Keyboard button press");
    exitsLayout->addWidget(m_exitOnMouseMove);
    exitsLayout->addWidget(m_exitOnMouseClick);
    exitsLayout->addWidget(m_exitOnKeyPress);
    layout->addWidget(exits);
    auto* images = new QGroupBox(QStringLiteral("Screensaver Images "));
    auto* imagesLayout = new QVBoxLayout(images);
    m_showRandomly = checkBox("ShowImageRandomlyCheckBox", "Show all images in random order");
    m_clearOldImage = checkBox("ClearOldImageCheckBox", "Clear old image before next image show");
    imagesLayout->addWidget(m_showRandomly);
    imagesLayout->addWidget(m_clearOldImage);
    layout->addWidget(images);
    layout->addWidget(
        text(QStringLiteral("Notes: Press \"Esc\" key to exist screensaver at anytime.")));
    layout->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildSplashPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(text(QStringLiteral("Browse an image file to display a splash screen when "
                                          "the screensaver strarts.")),
                      0, 0, 1, 2);
    m_splashPath = named(new QLineEdit, "SplashScreenImageEdit");
    m_splashPath->setReadOnly(true);
    QPushButton* browse = button("BrowseSplashButton", "Browse...");
    QPushButton* remove = button("RemoveSplashButton", "Remove");
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_splashPath, 1);
    pathRow->addWidget(browse);
    pathRow->addWidget(remove);
    layout->addLayout(pathRow, 1, 0, 1, 2);

    auto* settings = new QVBoxLayout;
    auto* intervalRow = new QHBoxLayout;
    m_splashInterval = named(new QSpinBox, "SplashIntervalSpinEdit");
    m_splashInterval->setRange(1, 10);
    intervalRow->addWidget(new QLabel(QStringLiteral("Show splash screen for ")));
    intervalRow->addWidget(m_splashInterval);
    intervalRow->addWidget(new QLabel(QStringLiteral("seconds")));
    intervalRow->addStretch(1);
    settings->addLayout(intervalRow);
    m_splashFade = checkBox("SplashFadeOutCheckBox", "Splash Fade In  Effect");
    settings->addWidget(m_splashFade);
    auto* size = new QGroupBox(QStringLiteral("Display size"));
    auto* sizeLayout = new QVBoxLayout(size);
    m_splashActualSize = radio("ActualSizeRadioButton", "Actual Size");
    m_splashFullScreen = radio("FullScreenRadioButton", "Full Screen(Keep ratios)");
    sizeLayout->addWidget(m_splashActualSize);
    sizeLayout->addWidget(m_splashFullScreen);
    settings->addWidget(size);
    settings->addStretch(1);
    layout->addLayout(settings, 2, 0);
    m_splashPreview = previewLabel("SplashPreviewImage", kPreviewBox);
    layout->addWidget(framed(m_splashPreview), 2, 1, Qt::AlignTop);
    layout->setRowStretch(3, 1);

    connect(browse, &QPushButton::clicked, this, [this]() { browseSplash(); });
    connect(remove, &QPushButton::clicked, this, [this]() { removeSplash(); });
    connect(m_splashActualSize, &QRadioButton::clicked, this, [this]() { redrawSplashPreview(); });
    connect(m_splashFullScreen, &QRadioButton::clicked, this, [this]() { redrawSplashPreview(); });
    return page;
}

QWidget* OptionsDialog::buildBackgroundPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        text(QStringLiteral("Customize background color and image of the screensaver.")));
    auto* group = new QGroupBox(QStringLiteral("Background Setting"));
    auto* grid = new QGridLayout(group);
    m_colorMode = radio("SelectColorRadioButton", "Solid Color:");
    m_colorPanel = named(new QLabel, "BackgroundColorPanel");
    m_colorPanel->setFixedSize(60, 22);
    m_colorPanel->setAutoFillBackground(true);
    m_colorPanel->setFrameShape(QFrame::Box);
    m_selectColor = button("SelectColorButton", "Select Color");
    m_imageMode = radio("SelectImageRadioButton", "Image");
    m_selectImage = button("SelectImageButton", "Select Image");
    auto* drawMode = new QGroupBox(QStringLiteral("Draw Mode:"));
    auto* drawLayout = new QHBoxLayout(drawMode);
    m_tiled = radio("TiledRadioButton", "Tiled");
    m_stretched = radio("StrechRadioButton", "Strech");
    drawLayout->addWidget(m_tiled);
    drawLayout->addWidget(m_stretched);
    grid->addWidget(m_colorMode, 0, 0);
    grid->addWidget(m_colorPanel, 0, 1);
    grid->addWidget(m_selectColor, 0, 2);
    grid->addWidget(m_imageMode, 1, 0);
    grid->addWidget(m_selectImage, 1, 2);
    grid->addWidget(drawMode, 2, 0, 1, 3);
    m_backgroundPreview = previewLabel("backgroundimage", kPreviewBox);
    auto* row = new QHBoxLayout;
    row->addWidget(group, 1);
    row->addWidget(framed(m_backgroundPreview), 0, Qt::AlignTop);
    layout->addLayout(row);
    layout->addStretch(1);

    connect(m_selectColor, &QPushButton::clicked, this, [this]() { selectColor(); });
    connect(m_colorMode, &QRadioButton::clicked, this, [this]() { chooseColorMode(); });
    connect(m_imageMode, &QRadioButton::clicked, this, [this]() { chooseImageMode(); });
    connect(m_selectImage, &QPushButton::clicked, this, [this]() { selectImage(); });
    for (QRadioButton* b : {m_tiled, m_stretched}) {
        connect(b, &QRadioButton::clicked, this, [this]() {
            redrawBackgroundPreview();
            redrawSplashPreview();
        });
    }
    return page;
}

QWidget* OptionsDialog::buildMusicPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text(QStringLiteral(
        "Add sound files to play in the background as the screensaver displays images.")));
    auto* row = new QHBoxLayout;
    m_musics = named(new QListWidget, "MusicsListBox");
    row->addWidget(m_musics, 1);
    auto* buttons = new QVBoxLayout;
    QPushButton* add = button("MusicAddButton", "Add");
    QPushButton* remove = button("MusicRemoveButton", "Remove");
    QPushButton* clear = button("MusicClearButton", "Clear");
    QPushButton* play = button("MusicPlayButton", "Play");
    QPushButton* stop = button("MusicStopButton", "Stop");
    for (QPushButton* b : {add, remove, clear, play, stop})
        buttons->addWidget(b);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    auto* order = new QHBoxLayout;
    m_musicInOrder = radio("MusicOrderRadioButton", "Play in sequence");
    m_musicRandom = radio("MusicRandomRadioButton", "Play ramdomly");
    m_musicLoop = checkBox("MusicLoopCheckBox", "Loop");
    order->addWidget(m_musicInOrder);
    order->addWidget(m_musicRandom);
    order->addWidget(m_musicLoop);
    order->addStretch(1);
    layout->addLayout(order);
    auto* interval = new QHBoxLayout;
    m_musicInterval = named(new QSpinBox, "PlayMusicIntervalSpinEdit");
    m_musicInterval->setRange(0, kMaxMusicInterval);
    interval->addWidget(new QLabel(QStringLiteral("The interval between each music: ")));
    interval->addWidget(m_musicInterval);
    interval->addWidget(new QLabel(QStringLiteral("seconds")));
    interval->addStretch(1);
    layout->addLayout(interval);

    connect(add, &QPushButton::clicked, this, [this]() { addMusic(); });
    connect(remove, &QPushButton::clicked, this, [this]() { removeMusic(); });
    connect(clear, &QPushButton::clicked, this, [this]() { clearMusic(); });
    connect(play, &QPushButton::clicked, this, [this]() { playMusic(); });
    connect(m_musics, &QListWidget::itemDoubleClicked, this, [this]() { playMusic(); });
    connect(stop, &QPushButton::clicked, this, [this]() { stopMusic(); });
    return page;
}

QWidget* OptionsDialog::buildTransitionPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(text(QStringLiteral("Display images with one of the  checked transition "
                                          "effects below:")),
                      0, 0, 1, 2);
    m_groups = named(new QComboBox, "TransitionComboBox");
    for (const TransitionGroup& g : transitionGroups())
        m_groups->addItem(g.name);
    m_groups->setMaxVisibleItems(transitionGroups().size());
    layout->addWidget(m_groups, 1, 0);
    m_shown = named(new QListWidget, "TransitionCheckListBox");
    layout->addWidget(m_shown, 2, 0, 2, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* all = button("TransitionSelectAllButton", "Select All");
    QPushButton* none = button("TransitionUnSelectAllButton", "UnSelect All");
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    layout->addLayout(buttons, 4, 0);

    m_previewOn = checkBox("PreviewCheckBox", "Preview");
    m_previewOn->setChecked(true);
    layout->addWidget(m_previewOn, 1, 1);
    m_previewShow = named(new TPicShow, "PreviewPicShow");
    m_previewShow->setFixedSize(kTransitionPreview);
    m_previewShow->setColor(Qt::black);
    m_previewShow->setStep(3);
    m_previewShow->setThreaded(true);
    m_previewShow->setShowCaption(false);
    m_previewShow->setShowCaptionShadow(false);
    layout->addWidget(framed(m_previewShow), 2, 1, Qt::AlignTop);
    layout->addWidget(
        text(QStringLiteral("(note: Only available when the image transition property is "
                            "\"random\".)")),
        5, 0, 1, 2);
    m_previewTimer = named(new QTimer(this), "PreviewTimer");
    m_previewTimer->setInterval(500);

    connect(m_groups, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int g) { showGroup(g); });
    connect(m_shown, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { transitionToggled(item); });
    connect(all, &QPushButton::clicked, this, [this]() { checkShownGroup(true); });
    connect(none, &QPushButton::clicked, this, [this]() { checkShownGroup(false); });
    connect(m_previewTimer, &QTimer::timeout, this, [this]() { previewTick(); });
    connect(m_previewShow, &TCustomPicShow::OnComplete, this, [this]() { previewComplete(); });
    return page;
}

// --- Loading and saving ----------------------------------------------------------------------

void OptionsDialog::load()
{
    const IniStore& store = m_project.store();
    // Every control from its row of the global settings table (defaults and bounds live there).
    const ShowOptions o = readShowOptions(store);
    m_exitOnMouseMove->setChecked(o.exitOnMouseMove);
    m_exitOnMouseClick->setChecked(o.exitOnMouseClick);
    m_exitOnKeyPress->setChecked(o.exitOnKeyPress);
    m_showRandomly->setChecked(o.random);
    m_clearOldImage->setChecked(o.clearOldImage);

    (o.splashFullScreen == 1 ? m_splashFullScreen : m_splashActualSize)->setChecked(true);
    m_splashInterval->setValue(o.splashSeconds);
    m_splashFade->setChecked(o.splashFade);

    setPanelColor(colorFromColorRef(o.backgroundColor));
    m_backgroundPath = QString::fromStdString(o.backgroundImage);
    (o.backgroundImageMode == 1 ? m_tiled : m_stretched)->setChecked(true);
    // Drawing the background preview reports a missing file and forgets it.
    redrawBackgroundPreview();
    const bool imageMode =
        o.backgroundMode != 1 && !m_backgroundPath.isEmpty() && QFileInfo::exists(m_backgroundPath);
    (imageMode ? m_imageMode : m_colorMode)->setChecked(true);
    setBackgroundModeControls(imageMode);

    m_splashPath->setText(QString::fromStdString(o.splashImage));
    redrawSplashPreview();

    const MusicList music = readMusicList(store);
    m_musics->addItems(music.entries);
    (music.shuffled ? m_musicRandom : m_musicInOrder)->setChecked(true);
    m_musicLoop->setChecked(music.loop);
    m_musicInterval->setValue(music.intervalSeconds);

    const QList<int>& styles = transitionSetStyles();
    for (int i = 0; i < styles.size(); ++i)
        m_checked[std::size_t(i)] = o.transitions[std::size_t(styles[i])];
    showGroup(0);
}

void OptionsDialog::save()
{
    IniStore& store = m_project.store();
    IniBatch batch;
    // The controls' settings, each written by its row of the global settings table.
    ShowOptions o = readShowOptions(store);
    o.exitOnMouseMove = m_exitOnMouseMove->isChecked();
    o.exitOnMouseClick = m_exitOnMouseClick->isChecked();
    o.exitOnKeyPress = m_exitOnKeyPress->isChecked();
    o.random = m_showRandomly->isChecked();
    o.clearOldImage = m_clearOldImage->isChecked();
    o.splashImage = m_splashPath->text().toStdString();
    o.splashFullScreen = m_splashFullScreen->isChecked() ? 1 : 0;
    o.splashSeconds = m_splashInterval->value();
    o.splashFade = m_splashFade->isChecked();
    o.backgroundImageMode = m_tiled->isChecked() ? 1 : 2;
    o.backgroundMode = m_colorMode->isChecked() ? 1 : 2;
    o.backgroundColor = colorRefFromColor(m_color);
    o.backgroundImage = m_backgroundPath.toStdString();
    writeShowOptions(store, o, {"ExitOption", "Picture", "Splash", "Background"});

    MusicList music;
    for (int i = 0; i < m_musics->count(); ++i)
        music.entries.append(m_musics->item(i)->text());
    music.shuffled = !m_musicInOrder->isChecked();
    music.loop = m_musicLoop->isChecked();
    music.intervalSeconds = m_musicInterval->value();
    writeMusicList(store, music);

    // The pivots (119 to 122) are not offered and always leave the set; then the offered styles
    // in the order of the list.
    std::vector<int> styleOrder = {119, 120, 121, 122};
    for (int style = 119; style <= 122; ++style)
        o.transitions[std::size_t(style)] = false;
    const QList<int>& styles = transitionSetStyles();
    for (int i = 0; i < styles.size(); ++i) {
        o.transitions[std::size_t(styles[i])] = m_checked[std::size_t(i)];
        styleOrder.push_back(styles[i]);
    }
    writeTransitionSet(store, o, styleOrder);
    batch.commit();
}

void OptionsDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        if (std::none_of(m_checked.begin(), m_checked.end(), [](bool b) { return b; })) {
            showInformation(QStringLiteral("Please check at least one transition effect!"));
            return;
        }
        try {
            save();
        } catch (const Error& e) {
            showError(e.text());
            return;
        }
        m_project.setModified();
    }
    // The dialog really closes: the preview and the music stop first.
    m_closed = true;
    stopPreview();
    m_player.stop();
    QDialog::done(result);
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    pageChanged(m_pages->currentIndex());
}

// --- Splash screen and background ------------------------------------------------------------

void OptionsDialog::setPanelColor(const QColor& color)
{
    m_color = color;
    QPalette pal = m_colorPanel->palette();
    pal.setColor(QPalette::Window, color);
    m_colorPanel->setPalette(pal);
}

void OptionsDialog::browseSplash()
{
    const QStringList files = prompts().openFiles(openDialog(kPictureFilter));
    if (files.isEmpty())
        return;
    m_splashPath->setText(files.first());
    redrawSplashPreview();
}

void OptionsDialog::removeSplash()
{
    m_splashPath->clear();
    redrawSplashPreview();
}

void OptionsDialog::selectColor()
{
    const std::optional<QColor> color = prompts().chooseColor(m_color);
    if (!color)
        return;
    setPanelColor(*color);
    redrawSplashPreview();
}

void OptionsDialog::setBackgroundModeControls(bool imageMode)
{
    m_selectColor->setEnabled(!imageMode);
    m_selectImage->setEnabled(imageMode);
    m_tiled->setEnabled(imageMode);
    m_stretched->setEnabled(imageMode);
}

void OptionsDialog::chooseColorMode()
{
    setBackgroundModeControls(false);
    redrawSplashPreview();
}

void OptionsDialog::chooseImageMode()
{
    setBackgroundModeControls(true);
    if (m_backgroundPath.isEmpty()) {
        if (chooseBackgroundPicture()) {
            redrawBackgroundPreview();
        } else {
            m_colorMode->setChecked(true);
            setBackgroundModeControls(false);
        }
    }
    redrawSplashPreview();
}

bool OptionsDialog::chooseBackgroundPicture()
{
    const QStringList files = prompts().openFiles(openDialog(kPictureFilter));
    if (files.isEmpty())
        return false;
    m_backgroundPath = files.first();
    return true;
}

void OptionsDialog::selectImage()
{
    chooseBackgroundPicture();
    redrawBackgroundPreview();
    redrawSplashPreview();
}

void OptionsDialog::redrawBackgroundPreview()
{
    if (m_backgroundPath.isEmpty()) {
        m_backgroundPreview->hide();
        m_backgroundPicture = QImage();
        return;
    }
    if (!QFileInfo::exists(m_backgroundPath)) {
        showInformation(QStringLiteral("Can not locate background image file!"));
        m_backgroundPreview->hide();
        m_backgroundPicture = QImage();
        m_backgroundPath.clear();
        return;
    }
    QImage picture;
    try {
        picture = loadShowablePicture(m_backgroundPath);
    } catch (const Error& e) {
        // The preview keeps what it showed.
        showError(e.text());
        return;
    }
    QImage preview(kPreviewBox, QImage::Format_RGB32);
    preview.fill(Qt::black);
    QPainter p(&preview);
    if (m_tiled->isChecked()) {
        const int w = picture.width();
        const int h = picture.height();
        for (int x = 0; x <= w + kPreviewBox.width(); x += w) {
            for (int y = 0; y <= h + kPreviewBox.height(); y += h)
                p.drawImage(x, y, picture);
        }
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(preview.rect(), picture);
    }
    p.end();
    m_backgroundPicture = preview;
    m_backgroundPreview->setPixmap(QPixmap::fromImage(preview));
    m_backgroundPreview->show();
}

void OptionsDialog::redrawSplashPreview()
{
    QImage preview(kPreviewBox, QImage::Format_RGB32);
    preview.fill(m_color);
    QPainter p(&preview);
    if (m_imageMode->isChecked() && !m_backgroundPicture.isNull())
        p.drawImage(0, 0, m_backgroundPicture);
    const QString path = m_splashPath->text();
    if (!path.isEmpty()) {
        if (!QFileInfo::exists(path)) {
            p.end();
            showInformation(QStringLiteral("Can not locate splash screen file!"));
            removeSplash();
            return;
        }
        QImage splash;
        try {
            splash = loadShowablePicture(path);
        } catch (const Error& e) {
            showError(e.text());
            return;
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(splashPreviewRect(m_splashFullScreen->isChecked(), splash.size(), kPreviewBox,
                                      screenSize()),
                    splash);
    }
    p.end();
    m_splashPreview->setPixmap(QPixmap::fromImage(preview));
}

// --- Background music ------------------------------------------------------------------------

void OptionsDialog::stopMusic()
{
    m_player.stop();
    m_player.setFileName(QString());
}

void OptionsDialog::addMusic()
{
    stopMusic();
    const QStringList files = prompts().openFiles(openDialog(soundFileFilter()));
    if (!files.isEmpty())
        m_musics->addItem(files.first());
}

void OptionsDialog::removeMusic()
{
    stopMusic();
    if (QListWidgetItem* item = m_musics->currentItem())
        delete item;
}

void OptionsDialog::clearMusic()
{
    stopMusic();
    m_musics->clear();
}

void OptionsDialog::playMusic()
{
    QListWidgetItem* item = m_musics->currentItem();
    if (!item || !item->isSelected())
        return;
    m_player.stop();
    const QString path = item->text();
    if (!QFileInfo::exists(path)) {
        showInformation(
            QStringLiteral("Can not locate this file! The invalid item should be removed."));
        delete item;
        return;
    }
    m_player.setFileName(path);
    m_player.play();
}

// --- Transitions -----------------------------------------------------------------------------

void OptionsDialog::showGroup(int group)
{
    const QList<TransitionGroup>& groups = transitionGroups();
    if (group < 0 || group >= groups.size())
        return;
    const QSignalBlocker blocker(m_shown);
    m_shown->clear();
    m_groupStart = groups[group].first;
    for (int i = groups[group].first; i <= groups[group].last; ++i) {
        auto* item = new QListWidgetItem(
            QString::fromLatin1(transitionStyle(transitionSetStyles()[i]).listName), m_shown);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_checked[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
}

void OptionsDialog::transitionToggled(QListWidgetItem* item)
{
    // The toggled entry's own row: a click on a box need not make its row the current one.
    const int position = m_groupStart + m_shown->row(item);
    if (position >= 0 && position < int(m_checked.size()))
        m_checked[std::size_t(position)] = item->checkState() == Qt::Checked;
}

void OptionsDialog::checkShownGroup(bool on)
{
    const QSignalBlocker blocker(m_shown);
    for (int i = 0; i < m_shown->count(); ++i) {
        m_shown->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_checked[std::size_t(m_groupStart + i)] = on;
    }
}

void OptionsDialog::pageChanged(int index)
{
    if (m_lastPage == Music && index != Music)
        stopMusic();
    m_lastPage = index;
    if (index == Transitions && !m_closed)
        m_previewTimer->start();
    else
        m_previewTimer->stop();
}

void OptionsDialog::previewTick()
{
    const int row = m_shown->currentRow();
    if (!m_previewOn->isChecked() || m_pages->currentIndex() != Transitions || row < 0)
        return;
    if (m_previewShow->Busy())
        return;
    m_previewTimer->stop();
    m_previewToggle = 1 - m_previewToggle;
    m_previewShow->setPicture(m_previewToggle == 1 ? m_sampleB : m_sampleA);
    m_previewShow->setStyle(transitionSetStyles()[m_groupStart + row]);
    m_previewShow->Execute();
}

void OptionsDialog::previewComplete()
{
    if (!m_closed && m_pages->currentIndex() == Transitions)
        m_previewTimer->start();
}

void OptionsDialog::stopPreview()
{
    if (m_previewTimer)
        m_previewTimer->stop();
    if (m_previewShow && m_previewShow->Busy())
        m_previewShow->Stop();
}

} // namespace gf
