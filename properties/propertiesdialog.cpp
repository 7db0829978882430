#include "properties/propertiesdialog.h"

#include "codecs/pictureloader.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "project/colorref.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "project/scenelist.h"
#include "project/sceneselection.h"
#include "properties/fullscreenpreview.h"
#include "properties/previewgeometry.h"
#include "properties/scenedefaults.h"
#include "properties/transitionchoices.h"
#include "scenes/filenotfound.h"
#include "scenes/scenetexts.h"
#include "scenes/thumbnail.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace gf
{

using namespace gf::ini;

namespace
{

const QSize kPreviewSize(260, 195);
const int kCaptionTypedLength = 30;

// A percent field that takes any number typed into it and bounds it when the field is left:
// typing 150 shows 150 until then and 100 after, instead of dropping the last digit silently.
class BoundedOnLeaveSpinBox : public QSpinBox
{
public:
    explicit BoundedOnLeaveSpinBox(QWidget* parent) : QSpinBox(parent)
    {
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }

protected:
    QValidator::State validate(QString& text, int& pos) const override
    {
        const QValidator::State state = QSpinBox::validate(text, pos);
        if (state == QValidator::Invalid && typedNumber(text))
            return QValidator::Intermediate;
        return state;
    }
    void fixup(QString& text) const override
    {
        qlonglong n = 0;
        if (typedNumber(text, &n))
            text = textFromValue(int(std::clamp<qlonglong>(n, minimum(), maximum())));
        else
            QSpinBox::fixup(text);
    }

private:
    // Digits only, as many as an int holds.
    static bool typedNumber(const QString& text, qlonglong* value = nullptr)
    {
        const QString t = text.trimmed();
        if (t.isEmpty() || t.size() > 9 ||
            !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
            return false;
        if (value)
            *value = t.toLongLong();
        return true;
    }
};

const QString kPictureFilter = QStringLiteral(
    "All (*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif)|"
    "*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif|GIF Image "
    "(*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
    "Bitmaps (*.bmp)|*.bmp"
    "|PNG Image (*.png)|*.png|WebP Image (*.webp)|*.webp|TIFF Image (*.tif;*.tiff)|*.tif;*.tiff|"
    "HEIC Image (*.heic;*.heif)|*.heic;*.heif|AVIF Image (*.avif)|*.avif");

// The preview picture: a double click opens the full-screen preview.
class PreviewLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (onDoubleClick)
            onDoubleClick();
        event->accept();
    }
};

QPushButton* button(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromUtf8(name));
    return l;
}

} // namespace

PropertiesDialog::PropertiesDialog(Project& project, SceneSelection& selection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_project(project), m_selection(selection)
{
    setObjectName(QStringLiteral("PropertiesDlg"));
    setWindowTitle(QStringLiteral("Image Properties"));
    setModal(false);
    buildWindow();
    m_pageControl1->setCurrentIndex(0);
    m_pages->setCurrentWidget(m_pageControl1);
}

void PropertiesDialog::buildWindow()
{
    auto* root = new QGridLayout(this);

    // Left column: the scene, its preview and picture, the default buttons and the walk.
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    m_label1 = label("Label1", QStringLiteral("Scene 1 of 1"), this);
    top->addWidget(m_label1);
    top->addWidget(label(nullptr, QStringLiteral("(Double click to preview)"), this));
    top->addStretch(1);
    left->addLayout(top);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    auto* image = new PreviewLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setFixedSize(kPreviewSize);
    image->setToolTip(QStringLiteral("Double click to preview in full screen."));
    image->onDoubleClick = [this]() { previewFullScreen(); };
    m_image = image;
    panelLayout->addWidget(m_image);
    left->addWidget(panel, 0, Qt::AlignLeft);

    auto* nameRow = new QHBoxLayout;
    m_label2 = label("Label2", QStringLiteral("Image:"), this);
    m_browseNewImage = button("BrowseNewImageButton", "Browse...", this);
    nameRow->addWidget(m_label2, 1);
    nameRow->addWidget(m_browseNewImage);
    left->addLayout(nameRow);
    m_label3 = label("Label3", QStringLiteral("Original Size:"), this);
    m_label4 = label("Label4", QStringLiteral("File Size:"), this);
    left->addWidget(m_label3);
    left->addWidget(m_label4);

    auto* defaults = new QHBoxLayout;
    m_saveDefault = button("SaveDefaultButton", "Save as Default", this);
    m_applyDefault = button("ApplyDefaultButton", "Apply Default", this);
    m_applyToAll = button("ApplyToAllButton", "Apply to All", this);
    defaults->addWidget(m_saveDefault);
    defaults->addWidget(m_applyDefault);
    defaults->addWidget(m_applyToAll);
    left->addLayout(defaults);
    auto* walk = new QHBoxLayout;
    QPushButton* previousButton = button("ButtonPrevious", "<-Previous", this);
    QPushButton* nextButton = button("ButtonNext", "Next->", this);
    walk->addWidget(previousButton);
    walk->addWidget(nextButton);
    walk->addStretch(1);
    left->addLayout(walk);
    left->addStretch(1);
    root->addLayout(left, 0, 0, 2, 1);

    // Right column: the settings pages, or the "No Image" page in their place.
    m_pageControl1 = new QTabWidget(this);
    m_pageControl1->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl1->addTab(buildDisplayPage(), QStringLiteral("Display"));
    m_pageControl1->addTab(buildCaptionPage(), QStringLiteral("Caption"));
    m_pageControl1->addTab(buildTransitionPage(), QStringLiteral("Transition"));
    m_pageControl2 = new QTabWidget(this);
    m_pageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto* noImage = new QLabel(QStringLiteral("No Image"));
    noImage->setObjectName(QStringLiteral("Panel2"));
    noImage->setAlignment(Qt::AlignCenter);
    noImage->setFrameShape(QFrame::StyledPanel);
    m_pageControl2->addTab(noImage, QStringLiteral("Properties"));
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_pageControl1);
    m_pages->addWidget(m_pageControl2);
    root->addWidget(m_pages, 0, 1);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    QPushButton* closeButton = button("BitBtn1", "Close", this);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    closeRow->addWidget(closeButton);
    root->addLayout(closeRow, 1, 1);
    root->setColumnStretch(1, 1);

    connect(m_browseNewImage, &QPushButton::clicked, this, [this]() { browseNewImage(); });
    connect(m_saveDefault, &QPushButton::clicked, this, [this]() { saveAsDefault(); });
    connect(m_applyDefault, &QPushButton::clicked, this, [this]() { applyDefault(); });
    connect(m_applyToAll, &QPushButton::clicked, this, [this]() { applyToAll(); });
    connect(previousButton, &QPushButton::clicked, this, [this]() { previous(); });
    connect(nextButton, &QPushButton::clicked, this, [this]() { next(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);

    setFixedSize(sizeHint().expandedTo(QSize(607, 356)));
}

QWidget* PropertiesDialog::buildDisplayPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    m_displaySizeGroup = new QGroupBox(displaySizeCaption(), page);
    m_displaySizeGroup->setObjectName(QStringLiteral("DisplaySizeGroupBox"));
    auto* sizeRow = new QHBoxLayout(m_displaySizeGroup);
    m_displaySize = new QComboBox(m_displaySizeGroup);
    m_displaySize->setObjectName(QStringLiteral("DisplaySizeComboBox"));
    m_displaySize->addItems({QStringLiteral("Actual Size"), QStringLiteral("Full Screen")});
    m_keepRatio = new QCheckBox(QStringLiteral("Keep ratios"), m_displaySizeGroup);
    m_keepRatio->setObjectName(QStringLiteral("KeepRatioCheckBox"));
    sizeRow->addWidget(m_displaySize);
    sizeRow->addWidget(m_keepRatio);
    layout->addWidget(m_displaySizeGroup);

    auto* durationGroup = new QGroupBox(QStringLiteral("Scene Duration"), page);
    durationGroup->setObjectName(QStringLiteral("SceneDurationGroupBox"));
    auto* durationRow = new QHBoxLayout(durationGroup);
    m_durationLabel = label("SceneDurationLabel", QStringLiteral("3"), durationGroup);
    m_durationLabel->setMinimumWidth(24);
    m_duration = new QScrollBar(Qt::Horizontal, durationGroup);
    m_duration->setObjectName(QStringLiteral("SceneDurationScrollBar"));
    m_duration->setRange(1, 120);
    m_duration->setPageStep(10);
    m_duration->setSingleStep(1);
    durationRow->addWidget(m_durationLabel);
    durationRow->addWidget(m_duration, 1);
    durationRow->addWidget(label(nullptr, QStringLiteral("seconds"), durationGroup));
    layout->addWidget(durationGroup);

    auto* soundGroup = new QGroupBox(QStringLiteral("Sound"), page);
    soundGroup->setObjectName(QStringLiteral("SoundGroupBox"));
    auto* soundLayout = new QVBoxLayout(soundGroup);
    m_soundLabel = new QLineEdit(QStringLiteral("No Sound"), soundGroup);
    m_soundLabel->setObjectName(QStringLiteral("SoundLabel"));
    m_soundLabel->setReadOnly(true);
    m_soundLabel->setFrame(false);
    auto* soundButtons = new QHBoxLayout;
    QPushButton* browseSoundButton = button("BrowseSoundButton", "Browse...", soundGroup);
    QPushButton* removeSoundButton = button("RemoveSoundButton", "Remove", soundGroup);
    soundButtons->addStretch(1);
    soundButtons->addWidget(browseSoundButton);
    soundButtons->addWidget(removeSoundButton);
    soundLayout->addWidget(m_soundLabel);
    soundLayout->addLayout(soundButtons);
    layout->addWidget(soundGroup);
    layout->addStretch(1);

    connect(m_displaySize, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { displaySizeChanged(index); });
    connect(m_keepRatio, &QCheckBox::toggled, this, [this](bool on) { keepRatioClicked(on); });
    connect(m_duration, &QScrollBar::valueChanged, this,
            [this](int v) { sceneDurationChanged(v); });
    connect(browseSoundButton, &QPushButton::clicked, this, [this]() { browseSound(); });
    connect(removeSoundButton, &QPushButton::clicked, this, [this]() { removeSound(); });
    return page;
}

QWidget* PropertiesDialog::buildCaptionPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* checks = new QHBoxLayout;
    m_showCaption = new QCheckBox(QStringLiteral("Show Scene's Caption"), page);
    m_showCaption->setObjectName(QStringLiteral("ShowCaptionCheckBox"));
    m_showShadow = new QCheckBox(QStringLiteral("Show Shadow"), page);
    m_showShadow->setObjectName(QStringLiteral("ShowShadowCheckBox"));
    checks->addWidget(m_showCaption);
    checks->addWidget(m_showShadow);
    layout->addLayout(checks);

    auto* grid = new QGridLayout;
    grid->addWidget(label(nullptr, QStringLiteral("Text"), page), 0, 0);
    m_caption = new QLineEdit(page);
    m_caption->setObjectName(QStringLiteral("CaptionEdit"));
    m_caption->setMaxLength(kCaptionTypedLength);
    grid->addWidget(m_caption, 0, 1, 1, 2);
    grid->addWidget(label(nullptr, QStringLiteral("Font"), page), 1, 0);
    m_fontPanel = label("CaptionFontPanel", QStringLiteral("Sample"), page);
    m_fontPanel->setAlignment(Qt::AlignCenter);
    m_fontPanel->setAutoFillBackground(true);
    m_fontPanel->setMinimumHeight(40);
    grid->addWidget(m_fontPanel, 1, 1);
    QPushButton* fontButton = button("Button9", "Font...", page);
    grid->addWidget(fontButton, 1, 2, Qt::AlignTop);
    layout->addLayout(grid);

    auto* positionGroup = new QGroupBox(QStringLiteral("Caption Position"), page);
    positionGroup->setObjectName(QStringLiteral("CaptionPositionGroupBox"));
    auto* positionLayout = new QHBoxLayout(positionGroup);
    m_captionPosition = new QComboBox(positionGroup);
    m_captionPosition->setObjectName(QStringLiteral("CaptionPositionComboBox"));
    m_captionPosition->addItems({QStringLiteral("Left Up"), QStringLiteral("Middle Up"),
                                 QStringLiteral("Right Up"), QStringLiteral("Left Bottom"),
                                 QStringLiteral("Middle Bottom"), QStringLiteral("Right Bottom"),
                                 QStringLiteral("Customize...")});
    positionLayout->addWidget(m_captionPosition);
    m_xLabel = label("XLabel", QStringLiteral("X:"), positionGroup);
    m_yLabel = label("YLabel", QStringLiteral("Y:"), positionGroup);
    for (auto [spin, name, lbl] :
         {std::tuple{&m_x, "XEdit", m_xLabel}, std::tuple{&m_y, "YEdit", m_yLabel}}) {
        *spin = new BoundedOnLeaveSpinBox(positionGroup);
        (*spin)->setObjectName(QString::fromLatin1(name));
        (*spin)->setRange(0, 100);
        positionLayout->addWidget(lbl);
        positionLayout->addWidget(*spin);
        positionLayout->addWidget(label(nullptr, QStringLiteral("%"), positionGroup));
    }
    layout->addWidget(positionGroup);
    layout->addStretch(1);

    connect(m_showCaption, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            writeSceneBool(int(SceneKey::ShowCaption), on);
            edited();
        }
    });
    connect(m_showShadow, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            writeSceneBool(int(SceneKey::CaptionShadow), on);
            edited();
        }
    });
    connect(m_caption, &QLineEdit::textChanged, this,
            [this](const QString& text) { captionEdited(text); });
    connect(fontButton, &QPushButton::clicked, this, [this]() { chooseCaptionFont(); });
    connect(m_captionPosition, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { captionPositionChanged(index); });
    connect(m_x, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (!m_filling) {
            writeSceneInteger(int(SceneKey::CaptionX), v);
            edited();
        }
    });
    connect(m_y, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (!m_filling) {
            writeSceneInteger(int(SceneKey::CaptionY), v);
            edited();
        }
    });
    return page;
}

QWidget* PropertiesDialog::buildTransitionPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* selection = new QGroupBox(QStringLiteral("Transition Selection"), page);
    selection->setObjectName(QStringLiteral("TransitionSelectionGroupBox"));
    auto* selectionLayout = new QVBoxLayout(selection);
    m_transitions = new QListWidget(selection);
    m_transitions->setObjectName(QStringLiteral("TransitionListBox"));
    for (const TransitionChoice& c : transitionChoices())
        m_transitions->addItem(c.text);
    m_setAvailableTransitions =
        button("SetAvailableTransitionsButton", "Set Available Transitions", selection);
    selectionLayout->addWidget(m_transitions);
    selectionLayout->addWidget(m_setAvailableTransitions, 0, Qt::AlignRight);
    layout->addWidget(selection, 1);

    auto* speed = new QGroupBox(QStringLiteral("Transition Speed (Global Setting) "), page);
    speed->setObjectName(QStringLiteral("TransitionSpeedGroupBox"));
    auto* speedLayout = new QHBoxLayout(speed);
    speedLayout->addWidget(label(nullptr, QStringLiteral("speed:"), speed));
    m_transitionStep = new QSpinBox(speed);
    m_transitionStep->setObjectName(QStringLiteral("TransitionStepEdit"));
    m_transitionStep->setRange(1, 10);
    // Changed by its arrows only.
    if (auto* typing = m_transitionStep->findChild<QLineEdit*>())
        typing->setReadOnly(true);
    speedLayout->addWidget(m_transitionStep);
    speedLayout->addWidget(
        label(nullptr, QStringLiteral("(notes: 1-slowest...10-fatest.)"), speed));
    speedLayout->addStretch(1);
    layout->addWidget(speed);

    connect(m_transitions, &QListWidget::currentRowChanged, this,
            [this](int row) { transitionClicked(row); });
    connect(m_setAvailableTransitions, &QPushButton::clicked, this,
            [this]() { setAvailableTransitions(); });
    connect(m_transitionStep, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { transitionStepChanged(v); });
    return page;
}

QString PropertiesDialog::displaySizeCaption() const
{
    const QSize screen = screenSize();
    return QStringLiteral("Display Size (current screen: %1x%2)")
        .arg(screen.width())
        .arg(screen.height());
}

void PropertiesDialog::refreshScene()
{
    const SceneList& scenes = m_project.scenes();
    if (scenes.isEmpty()) {
        showEmptyState();
        return;
    }
    if (m_selection.index() >= 0)
        m_sceneIndex = m_selection.index();
    showSceneState();
    // A picture that cannot be decoded is reported; the scene's settings still show, so that
    // the controls never speak of another scene than the one named.
    loadScenePicture();
    loadSceneSettings();
}

void PropertiesDialog::showEmptyState()
{
    m_image->hide();
    m_pages->setCurrentWidget(m_pageControl2);
    m_label1->setText(QStringLiteral("No Image"));
    m_label2->setText(QStringLiteral("Image:"));
    m_label3->setText(QStringLiteral("Original Size:"));
    m_label4->setText(QStringLiteral("File Size:"));
    for (QPushButton* b : {m_browseNewImage, m_saveDefault, m_applyDefault, m_applyToAll})
        b->setEnabled(false);
}

void PropertiesDialog::showSceneState()
{
    m_image->show();
    m_pages->setCurrentWidget(m_pageControl1);
    for (QPushButton* b : {m_browseNewImage, m_saveDefault, m_applyDefault, m_applyToAll})
        b->setEnabled(true);
}

void PropertiesDialog::drawPreview(const QImage& picture, int sizeCode)
{
    m_preview = QImage(kPreviewSize, QImage::Format_RGB32);
    m_preview.fill(Qt::black);
    if (!picture.isNull()) {
        QPainter p(&m_preview);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(smallPreviewRect(sizeCode, picture.size(), kPreviewSize, screenSize()),
                    picture);
    }
    m_image->setPixmap(QPixmap::fromImage(m_preview));
}

bool PropertiesDialog::loadScenePicture()
{
    m_displaySizeGroup->setTitle(displaySizeCaption());
    m_label1->setText(
        QStringLiteral("Scene %1 of %2").arg(m_sceneIndex + 1).arg(m_project.scenes().count()));
    drawPreview(QImage(), 3);
    const IniStore& store = m_project.store();
    const QString path =
        store.readString(section::Pictures, sceneKey(m_sceneIndex, SceneKey::Path));
    if (path.isEmpty())
        return true;
    m_label2->setText(QStringLiteral("Image: ") + QFileInfo(path).fileName());
    QImage picture;
    const QFileInfo file(path);
    if (file.exists()) {
        try {
            picture = loadShowablePicture(path);
        } catch (const Error& e) {
            // The preview stays black and the size labels say nothing of another picture.
            m_label3->setText(QStringLiteral("Original Size:"));
            m_label4->setText(QStringLiteral("FileSize: "));
            showError(e.text());
            return false;
        }
        m_label3->setText(QStringLiteral("Original Size: %1x%2 pixels")
                              .arg(picture.width())
                              .arg(picture.height()));
        m_label4->setText(QStringLiteral("FileSize: %1 KB").arg(file.size() / 1024));
    } else {
        picture = fileNotFoundBitmap2();
        m_label3->setText(QStringLiteral("Original Size:"));
        m_label4->setText(QStringLiteral("FileSize: "));
    }
    drawPreview(picture,
                store.readInteger(section::Pictures, sceneKey(m_sceneIndex, SceneKey::Size), 3));
    return true;
}

void PropertiesDialog::redrawPreview()
{
    m_displaySizeGroup->setTitle(displaySizeCaption());
    drawPreview(QImage(), 3);
    const IniStore& store = m_project.store();
    const QString path =
        store.readString(section::Pictures, sceneKey(m_sceneIndex, SceneKey::Path));
    if (path.isEmpty())
        return;
    QImage picture;
    if (QFileInfo::exists(path)) {
        try {
            picture = loadShowablePicture(path);
        } catch (const Error& e) {
            showError(e.text());
            return;
        }
    } else {
        picture = fileNotFoundBitmap2();
        m_label3->setText(QStringLiteral("Original Size:"));
        m_label4->setText(QStringLiteral("FileSize: "));
    }
    drawPreview(picture,
                store.readInteger(section::Pictures, sceneKey(m_sceneIndex, SceneKey::Size), 3));
}

void PropertiesDialog::setDisplaySizeControls(int code)
{
    if (code == 1) {
        m_displaySize->setCurrentIndex(0);
        m_keepRatio->setEnabled(false);
    } else {
        m_displaySize->setCurrentIndex(1);
        m_keepRatio->setEnabled(true);
        m_keepRatio->setChecked(code != 2);
    }
}

void PropertiesDialog::loadSceneSettings()
{
    // The controls show the stored values; filling them writes nothing back, so showing a
    // scene never changes it nor marks the project changed.
    m_filling = true;
    const QSignalBlocker blockSize(m_displaySize);
    Scene whenMissing;
    whenMissing.size = 2;
    whenMissing.captionFontSize = 15;
    whenMissing.captionX = 0;
    whenMissing.captionY = 0;
    const Scene scene = Scene::read(m_project.store(), m_sceneIndex, whenMissing);

    setDisplaySizeControls(scene.size);
    m_duration->setValue(std::clamp(scene.duration, 1, 120));
    m_durationLabel->setText(QString::number(m_duration->value()));
    m_soundLabel->setText(scene.sound.isEmpty() ? QStringLiteral("No Sound") : scene.sound);
    m_showCaption->setChecked(scene.showCaption);
    m_showShadow->setChecked(scene.captionShadow);
    // The typing limit must not cut a longer caption stored by other means.
    m_caption->setMaxLength(std::max(kCaptionTypedLength, int(scene.caption.size())));
    m_caption->setText(scene.caption);
    loadCaptionFont();
    loadCaptionPosition();

    const int row = transitionChoiceRow(scene.transitionMode);
    m_transitions->setCurrentRow(row);
    if (row < 0)
        m_transitions->clearSelection();
    m_setAvailableTransitions->setEnabled(scene.transitionMode == kRandomTransition);
    m_transitionStep->setValue(std::clamp(
        m_project.store().readInteger(section::Transition, key::TransitionStep, 2), 1, 10));
    m_filling = false;
}

void PropertiesDialog::loadCaptionFont()
{
    Scene whenMissing;
    whenMissing.captionFontSize = 15;
    const Scene scene = Scene::read(m_project.store(), m_sceneIndex, whenMissing);
    QFont font(scene.captionFontName);
    font.setPointSize(std::clamp(scene.captionFontSize, 1, 500));
    font.setBold(scene.bold);
    font.setItalic(scene.italic);
    font.setUnderline(scene.underline);
    font.setStrikeOut(scene.strikeOut);
    m_captionFont = font;
    m_captionColor = colorFromColorRef(scene.fontColor);
    m_fontPanel->setFont(font);
    QPalette pal = m_fontPanel->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, m_captionColor);
    m_fontPanel->setPalette(pal);
}

void PropertiesDialog::loadCaptionPosition()
{
    const bool filling = m_filling;
    m_filling = true;
    const IniStore& store = m_project.store();
    const int position =
        store.readInteger(section::Pictures, sceneKey(m_sceneIndex, SceneKey::CaptionPosition), 0);
    m_captionPosition->setCurrentIndex(position >= 0 && position <= 6 ? position : -1);
    m_x->setValue(
        store.readInteger(section::Pictures, sceneKey(m_sceneIndex, SceneKey::CaptionX), 0));
    m_y->setValue(
        store.readInteger(section::Pictures, sceneKey(m_sceneIndex, SceneKey::CaptionY), 0));
    const bool custom = position == 6;
    for (QWidget* w : std::initializer_list<QWidget*>{m_x, m_y, m_xLabel, m_yLabel})
        w->setEnabled(custom);
    m_filling = filling;
}

void PropertiesDialog::writeSceneInteger(int key, int value)
{
    m_project.store().writeInteger(section::Pictures, sceneKey(m_sceneIndex, SceneKey(key)), value);
    m_project.scenes().sceneEdited(m_sceneIndex);
}

void PropertiesDialog::writeSceneBool(int key, bool value)
{
    m_project.store().writeBool(section::Pictures, sceneKey(m_sceneIndex, SceneKey(key)), value);
    m_project.scenes().sceneEdited(m_sceneIndex);
}

void PropertiesDialog::writeSceneString(int key, const QString& value)
{
    m_project.store().writeString(section::Pictures, sceneKey(m_sceneIndex, SceneKey(key)), value);
    m_project.scenes().sceneEdited(m_sceneIndex);
}

void PropertiesDialog::edited()
{
    m_project.setModified();
}

void PropertiesDialog::displaySizeChanged(int index)
{
    int code;
    if (index == 0) {
        m_keepRatio->setEnabled(false);
        code = 1;
    } else {
        m_keepRatio->setEnabled(true);
        code = m_keepRatio->isChecked() ? 3 : 2;
    }
    edited();
    writeSceneInteger(int(SceneKey::Size), code);
    redrawPreview();
}

void PropertiesDialog::keepRatioClicked(bool ticked)
{
    if (m_filling)
        return;
    edited();
    writeSceneInteger(int(SceneKey::Size), ticked ? 3 : 2);
    redrawPreview();
}

void PropertiesDialog::sceneDurationChanged(int seconds)
{
    m_durationLabel->setText(QString::number(seconds));
    if (m_filling)
        return;
    writeSceneInteger(int(SceneKey::SceneDuration), seconds);
    edited();
}

void PropertiesDialog::browseSound()
{
    Prompts::FileDialog d;
    d.title = QStringLiteral("Open");
    d.filter = soundFileFilter();
    d.mustExist = true;
    const QStringList files = prompts().openFiles(d);
    if (files.isEmpty())
        return;
    m_soundLabel->setText(files.first());
    writeSceneString(int(SceneKey::Sound), files.first());
    edited();
}

void PropertiesDialog::removeSound()
{
    m_soundLabel->setText(QStringLiteral("No Sound"));
    writeSceneString(int(SceneKey::Sound), QString());
    edited();
}

void PropertiesDialog::captionEdited(const QString& text)
{
    if (m_filling)
        return;
    writeSceneString(int(SceneKey::Caption), text);
    edited();
}

void PropertiesDialog::chooseCaptionFont()
{
    // Qt's font dialog has no colour: the font comes first, then its colour.
    const std::optional<QFont> font = prompts().chooseFont(m_captionFont);
    if (!font)
        return;
    const QColor color = prompts().chooseColor(m_captionColor).value_or(m_captionColor);
    edited();
    {
        IniBatch batch;
        writeSceneString(int(SceneKey::CaptionFontName), font->family());
        writeSceneInteger(int(SceneKey::CaptionFontSize), std::max(1, font->pointSize()));
        writeSceneInteger(int(SceneKey::FontColor), colorRefFromColor(color));
        writeSceneBool(int(SceneKey::FfsBold), font->bold());
        writeSceneBool(int(SceneKey::FfsItalic), font->italic());
        writeSceneBool(int(SceneKey::FfsUnderline), font->underline());
        writeSceneBool(int(SceneKey::FfsStrikeOut), font->strikeOut());
        batch.commit();
    }
    loadCaptionFont();
}

void PropertiesDialog::captionPositionChanged(int index)
{
    writeSceneInteger(int(SceneKey::CaptionPosition), index);
    loadCaptionPosition();
    edited();
}

void PropertiesDialog::transitionClicked(int row)
{
    if (m_filling)
        return;
    const QList<TransitionChoice>& rows = transitionChoices();
    if (row < 0 || row >= rows.size())
        return;
    const int number = rows[row].number;
    m_setAvailableTransitions->setEnabled(number == kRandomTransition);
    writeSceneInteger(int(SceneKey::TransitionMode), number);
    edited();
}

void PropertiesDialog::transitionStepChanged(int step)
{
    if (m_filling)
        return;
    m_project.store().writeInteger(section::Transition, key::TransitionStep, step);
    edited();
}

void PropertiesDialog::browseNewImage()
{
    Prompts::FileDialog d;
    d.title = QStringLiteral("Open");
    d.filter = kPictureFilter;
    d.mustExist = true;
    const QStringList files = prompts().openFiles(d);
    if (files.isEmpty())
        return;
    const QString path = files.first();
    // Decode first: a picture that cannot be shown changes nothing.
    QImage thumbnail;
    try {
        loadShowablePicture(path);
        thumbnail = loadThumbnail(path);
    } catch (const Error&) {
        showInformation(scenetext::cannotOpen(path));
        return;
    }
    edited();
    m_project.scenes().replacePicture(m_sceneIndex, path, thumbnail);
    loadScenePicture();
}

void PropertiesDialog::previous()
{
    const int n = m_project.scenes().count();
    if (m_sceneIndex > n - 1)
        m_sceneIndex = 0;
    else if (m_sceneIndex <= 0)
        QApplication::beep();
    else
        m_selection.setIndex(m_sceneIndex - 1);
    refreshScene();
}

void PropertiesDialog::next()
{
    const int n = m_project.scenes().count();
    if (m_sceneIndex > n - 1)
        m_sceneIndex = 0;
    else if (m_sceneIndex < n - 1)
        m_selection.setIndex(m_sceneIndex + 1);
    else
        QApplication::beep();
    refreshScene();
}

void PropertiesDialog::saveAsDefault()
{
    if (!confirmOkCancel(QStringLiteral("Are you sure to save current settings as default?")))
        return;
    edited();
    saveSceneAsDefault(m_project.store(), m_sceneIndex);
}

void PropertiesDialog::applyDefault()
{
    if (!confirmOkCancel(QStringLiteral("Are you sure to apply default setting to current?")))
        return;
    edited();
    applyDefaultToScene(m_project.store(), m_sceneIndex);
    m_project.scenes().sceneEdited(m_sceneIndex);
    refreshScene();
}

void PropertiesDialog::applyToAll()
{
    if (!confirmOkCancel(QStringLiteral("Are you sure to apply current setting to all?")))
        return;
    edited();
    const int count = m_project.scenes().count();
    applySceneToAll(m_project.store(), m_sceneIndex, count);
    for (int i = 0; i < count; ++i)
        m_project.scenes().sceneEdited(i);
}

void PropertiesDialog::setAvailableTransitions()
{
    if (m_transitionOptions)
        m_transitionOptions->trigger();
}

void PropertiesDialog::previewFullScreen()
{
    if (m_project.scenes().isEmpty())
        return;
    showFullScreenPreview(m_project.store(), m_sceneIndex, this);
}

} // namespace gf
