/*
 * Shows and edits the settings of one scene at a time in a non-modal dialog. refreshScene takes
 * the scene from the shared selection and loads its picture into a small preview. It also loads
 * the stored values into the Display, Caption and Transition pages. The pages hand changes back
 * through writeSettings, which writes them to the project's store inside one undoable edit.
 * Buttons replace the picture, copy settings to or from the defaults or to every scene, and walk
 * through the scenes by moving the selection. A timer animates the preview while the picture has
 * motion.
 */
#include "properties/propertiesdialog.h"

#include "codecs/pictureloader.h"
#include "engine/softbackdrop.h"
#include "platform/commandguard.h"
#include "platform/error.h"
#include "platform/pictureadapter.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "project/inistore.h"
#include "project/project.h"
#include "project/projecthistory.h"
#include "project/projectkeys.h"
#include "project/scene.h"
#include "project/scenelist.h"
#include "project/sceneselection.h"
#include "properties/captionpage.h"
#include "properties/displaypage.h"
#include "properties/fullscreenpreview.h"
#include "properties/motionpreview.h"
#include "properties/previewgeometry.h"
#include "properties/scenedefaults.h"
#include "properties/transitionpage.h"
#include "scenes/filenotfound.h"
#include "scenes/scenetexts.h"
#include "scenes/thumbnail.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace gf
{

using namespace gf::ini;

namespace
{

// The preview box is 260 by 195, a 4:3 box that smallPreviewRect treats as standing for the whole
// screen.
const QSize kPreviewSize(260, 195);
// The filter alternates a label and its patterns, separated by '|'.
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
    // Set by the dialog; when it is empty, a double click does nothing.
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
    // This keeps Enter in a dialog control from pressing a button just because the button has the
    // focus.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // A null name leaves the object name unset.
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
    // The dialog starts on the Display tab with the settings pages showing; refreshScene switches
    // to the "No Image" page when the project is empty.
    m_pageControl1->setCurrentIndex(0);
    m_pages->setCurrentWidget(m_pageControl1);
    // A press on a control or a control taking the focus starts a new live edit.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool PropertiesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        m_project.history().endMerging();
    return QDialog::eventFilter(watched, event);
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
    m_displayPage = new DisplayPage;
    m_captionPage = new CaptionPage;
    m_transitionPage = new TransitionPage;
    m_pageControl1->addTab(m_displayPage, QStringLiteral("Display"));
    m_pageControl1->addTab(m_captionPage, QStringLiteral("Caption"));
    m_pageControl1->addTab(m_transitionPage, QStringLiteral("Transition"));
    // All three pages send their per-scene changes through writeSettings, so every change goes
    // through the same undo and scene-list path.
    for (ScenePage* page :
         std::initializer_list<ScenePage*>{m_displayPage, m_captionPage, m_transitionPage})
        page->writeSettings = [this](const ScenePage::Settings& s) { writeSettings(s); };
    // A change in what the Display page shows reloads the picture and redraws the preview.
    m_displayPage->showingChanged = [this] { redrawPreview(); };
    // The transition speed is one project-wide value in the Transition section rather than a
    // per-scene key. It therefore bypasses writeSettings and reports no scene as edited.
    m_transitionPage->writeSpeed = [this](int step) {
        const ProjectEdit edit(m_project, QStringLiteral("Change Transition Speed"),
                               QStringLiteral("speed"));
        m_project.store().writeInteger(section::Transition, key::TransitionStep, step);
        edited();
    };
    m_transitionPage->setAvailableTransitions = [this] {
        // When no action has been set, the request does nothing.
        if (m_transitionOptions)
            m_transitionOptions->trigger();
    };
    m_pageControl2 = new QTabWidget(this);
    m_pageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto* noImage = new QLabel(QStringLiteral("No Image"));
    noImage->setObjectName(QStringLiteral("Panel2"));
    noImage->setAlignment(Qt::AlignCenter);
    noImage->setFrameShape(QFrame::StyledPanel);
    m_pageControl2->addTab(noImage, QStringLiteral("Properties"));
    // The stack holds two pages: the settings tabs, and the "No Image" tab used when the project
    // has no scenes.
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

    connect(m_browseNewImage, &QPushButton::clicked, this, guarded([this]() { browseNewImage(); }));
    connect(m_saveDefault, &QPushButton::clicked, this, guarded([this]() { saveAsDefault(); }));
    connect(m_applyDefault, &QPushButton::clicked, this, guarded([this]() { applyDefault(); }));
    connect(m_applyToAll, &QPushButton::clicked, this, guarded([this]() { applyToAll(); }));
    connect(previousButton, &QPushButton::clicked, this, guarded([this]() { previous(); }));
    connect(nextButton, &QPushButton::clicked, this, guarded([this]() { next(); }));
    // Close only hides the dialog, so it keeps its state and can be shown again.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);

    m_motionTimer = new QTimer(this);
    m_motionTimer->setObjectName(QStringLiteral("PreviewMotionTimer"));
    // The interval is 33 ms, about 30 frames a second, the same rate as the full-screen preview.
    m_motionTimer->setInterval(1000 / 30);
    connect(m_motionTimer, &QTimer::timeout, this, guarded([this] { motionTick(); }));

    // The layout's preferred size is used, but never less than 607 by 356, and the user cannot
    // resize it.
    setFixedSize(sizeHint().expandedTo(QSize(607, 356)));
}

void PropertiesDialog::refreshScene()
{
    const SceneList& scenes = m_project.scenes();
    if (scenes.isEmpty()) {
        showEmptyState();
        return;
    }
    // A negative selection index, meaning nothing is selected, keeps the scene that was last
    // shown.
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
    // Only the picture-related buttons are disabled; Previous and Next stay usable and land back
    // here while the list is empty.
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
    m_picture = picture;
    m_sizeCode = sizeCode;
    // The scene is read again here so that later motion ticks draw from the same values as this
    // first frame.
    m_previewScene = Scene::read(m_project.store(), m_sceneIndex);
    // Around a picture that keeps its ratio, a soft copy of it, made once for the moving preview.
    m_previewBackdrop = QImage();
    // The soft backdrop is made only for display size code 3, and only when the scene asks for a
    // backdrop. It is built once per picture and reused by every frame.
    if (!picture.isNull() && sizeCode == 3 && m_previewScene.backdrop)
        m_previewBackdrop = imageView(softBackdrop(toPicture(picture), toSize(kPreviewSize)));
    showPreviewAt(0.0);
    // A picture with motion moves in the preview over the scene's time, again and again.
    if (!picture.isNull() && sceneMoves(m_previewScene)) {
        // The clock is restarted so that each newly drawn picture starts its motion from the
        // beginning.
        m_motionClock.start();
        m_motionTimer->start();
    } else {
        // A picture that is empty or still stops the timer, so no stale frames overwrite the
        // preview.
        m_motionTimer->stop();
    }
}

void PropertiesDialog::showPreviewAt(double progress)
{
    if (m_previewBackdrop.isNull()) {
        m_preview = QImage(kPreviewSize, QImage::Format_RGB32);
        m_preview.fill(Qt::black);
    } else {
        // The backdrop is deep-copied so that each frame starts from the unpainted backdrop.
        m_preview = m_previewBackdrop.copy();
    }
    if (!m_picture.isNull())
        drawScenePicture(m_preview,
                         smallPreviewRect(m_sizeCode, m_picture.size(), kPreviewSize, screenSize()),
                         m_picture, m_previewScene, m_sceneIndex, progress);
    m_image->setPixmap(QPixmap::fromImage(m_preview));
}

void PropertiesDialog::motionTick()
{
    // The duration is counted in seconds and is at least 1. With 4 seconds and 10500 ms elapsed,
    // 10500 % 4000 = 2500, giving progress 0.625.
    const qint64 duration = std::max(1, m_previewScene.duration) * 1000;
    showPreviewAt(double(m_motionClock.elapsed() % duration) / duration);
}

bool PropertiesDialog::loadScenePicture()
{
    m_displayPage->showScreenSize();
    m_label1->setText(
        QStringLiteral("Scene %1 of %2").arg(m_sceneIndex + 1).arg(m_project.scenes().count()));
    // The preview is cleared and the timer stopped before loading, so a failed or empty load
    // leaves a black box and no old picture moving.
    drawPreview(QImage(), 3);
    const IniStore& store = m_project.store();
    const QString path =
        store.readString(section::Pictures, sceneKey(m_sceneIndex, SceneKey::Path));
    // A scene without a path keeps the black preview; this is not treated as a failure.
    if (path.isEmpty())
        return true;
    m_label2->setText(QStringLiteral("Image: ") + QFileInfo(path).fileName());
    QImage picture;
    const QFileInfo file(path);
    // A missing file shows the not-found bitmap instead of reporting an error.
    if (file.exists()) {
        try {
            picture = loadShowablePicture(path);
        } catch (const Error& e) {
            // The preview stays black and the size labels say nothing of another picture.
            m_label3->setText(QStringLiteral("Original Size:"));
            m_label4->setText(QStringLiteral("FileSize: "));
            showError(e.text());
            // The decode failure has already been reported, so the caller only learns that the
            // picture did not load.
            return false;
        }
        m_label3->setText(QStringLiteral("Original Size: %1x%2 pixels")
                              .arg(picture.width())
                              .arg(picture.height()));
        // Whole kilobytes, rounded down: 1536 bytes shows as 1 KB.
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

// Reloads the picture when what the Display page shows changes. It leaves the scene label alone,
// and for an existing file it also leaves the size labels alone.
void PropertiesDialog::redrawPreview()
{
    m_displayPage->showScreenSize();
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

void PropertiesDialog::loadSceneSettings()
{
    // The pages show the stored values; showing writes nothing back, so showing a scene never
    // changes it nor marks the project changed.
    Scene whenMissing;
    // When a key is missing, the pages show display size 2, caption font size 15 and caption
    // position 0,0.
    whenMissing.size = 2;
    whenMissing.captionFontSize = 15;
    whenMissing.captionX = 0;
    whenMissing.captionY = 0;
    const Scene scene = Scene::read(m_project.store(), m_sceneIndex, whenMissing);
    m_displayPage->load(scene);
    m_captionPage->setPlace(m_sceneIndex, m_project.scenes().count());
    m_captionPage->load(scene);
    m_transitionPage->load(scene);
    // A missing speed key shows speed 2.
    m_transitionPage->loadSpeed(
        m_project.store().readInteger(section::Transition, key::TransitionStep, 2));
}

void PropertiesDialog::writeSettings(const ScenePage::Settings& settings)
{
    IniStore& store = m_project.store();
    // The writes of one live edit (a slider dragged, a caption typed) merge into one step.
    QString mergeKey = QStringLiteral("scene %1:").arg(m_sceneIndex);
    for (const auto& [id, value] : settings)
        mergeKey += QStringLiteral(" %1").arg(int(id));
    const ProjectEdit edit(m_project, QStringLiteral("Change Scene %1").arg(m_sceneIndex + 1),
                           mergeKey);
    {
        IniBatch batch;
        for (const auto& [id, value] : settings) {
            const QString key = sceneKey(m_sceneIndex, id);
            // Each id's stored type decides which store write is used and how the QVariant is
            // converted.
            switch (sceneKeyInfo(id).type) {
            case SceneValueType::String:
                store.writeString(section::Pictures, key, value.toString());
                break;
            case SceneValueType::Integer:
                store.writeInteger(section::Pictures, key, value.toInt());
                break;
            case SceneValueType::Bool:
                store.writeBool(section::Pictures, key, value.toBool());
                break;
            }
        }
        // The batch commits all of this edit's writes together.
        batch.commit();
    }
    // The scene list is told which scene changed only after the batch has committed.
    m_project.scenes().sceneEdited(m_sceneIndex);
    edited();
}

void PropertiesDialog::edited()
{
    m_project.setModified();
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
        // The whole picture is decoded even though only the thumbnail is kept. A file that would
        // give a thumbnail but could not be shown is rejected before anything changes.
        loadShowablePicture(path);
        thumbnail = loadThumbnail(path);
    } catch (const Error&) {
        // The reason for the failure is not passed on, and the scene keeps its old picture.
        showInformation(scenetext::cannotOpen(path));
        return;
    }
    edited();
    const ProjectEdit edit(m_project,
                           QStringLiteral("Change Picture of Scene %1").arg(m_sceneIndex + 1));
    // Swapping the picture inside the edit makes the change a single undo step with its own name.
    m_project.scenes().replacePicture(m_sceneIndex, path, thumbnail);
    // Only the picture, preview and labels are reloaded; the pages keep the scene's other
    // settings.
    loadScenePicture();
}

void PropertiesDialog::previous()
{
    const int n = m_project.scenes().count();
    // An index past the last scene, for example after scenes were removed, resets to the first
    // scene. At the first scene this beeps; otherwise it moves the shared selection, which
    // refreshScene then reads back.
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
    // As in previous(): an index past the end resets to 0, and at the last scene this beeps.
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
    const ProjectEdit edit(m_project,
                           QStringLiteral("Save Scene %1 as Default").arg(m_sceneIndex + 1));
    // Only the defaults are written, so this scene's values and the dialog stay as they are.
    saveSceneAsDefault(m_project.store(), m_sceneIndex);
}

void PropertiesDialog::applyDefault()
{
    if (!confirmOkCancel(QStringLiteral("Are you sure to apply default setting to current?")))
        return;
    edited();
    {
        const ProjectEdit edit(m_project,
                               QStringLiteral("Apply Default to Scene %1").arg(m_sceneIndex + 1));
        applyDefaultToScene(m_project.store(), m_sceneIndex);
    }
    m_project.scenes().sceneEdited(m_sceneIndex);
    refreshScene();
}

void PropertiesDialog::applyToAll()
{
    if (!confirmOkCancel(QStringLiteral("Are you sure to apply current setting to all?")))
        return;
    edited();
    const int count = m_project.scenes().count();
    {
        const ProjectEdit edit(m_project,
                               QStringLiteral("Apply Scene %1 to All").arg(m_sceneIndex + 1));
        applySceneToAll(m_project.store(), m_sceneIndex, count);
    }
    // Every scene is reported as edited, because applySceneToAll may have written any of them.
    for (int i = 0; i < count; ++i)
        m_project.scenes().sceneEdited(i);
}

void PropertiesDialog::previewFullScreen()
{
    // With no scenes there is no scene index to compose, so nothing opens.
    if (m_project.scenes().isEmpty())
        return;
    showFullScreenPreview(m_project.store(), m_sceneIndex, this);
}

} // namespace gf
