/*
 * Builds the display page and converts between its controls and the scene. The stored size is a
 * code: 1 means actual size, 2 means full screen stretched, and 3 means full screen keeping
 * ratios. That one code is shown across the size combo and the "Keep ratios" box, and written back
 * by hand from either control. Duration, motion, motion amount and backdrop are bound by name.
 * written() enables the dependent controls and calls showingChanged, when set, after any change to
 * how the picture shows. The sound is shown read-only, and a file the player cannot play is shown
 * greyed.
 */
#include "properties/displaypage.h"

#include "dialogkit/namedcontrols.h"
#include "engine/motion.h"
#include "platform/commandguard.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "platform/soundcheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gf
{

DisplayPage::DisplayPage(QWidget* parent) : ScenePage(parent)
{
    auto* layout = new QVBoxLayout(this);

    m_sizeGroup = named(new QGroupBox(this), "DisplaySizeGroupBox");
    // Titles the group with the current screen size; the dialog can call this again later, as it
    // is public.
    showScreenSize();
    auto* sizeLayout = new QVBoxLayout(m_sizeGroup);
    auto* sizeRow = new QHBoxLayout;
    m_size = named(new QComboBox(m_sizeGroup), "DisplaySizeComboBox");
    m_size->addItems({QStringLiteral("Actual Size"), QStringLiteral("Full Screen")});
    m_keepRatio = namedCheckBox("KeepRatioCheckBox", QStringLiteral("Keep ratios"), m_sizeGroup);
    sizeRow->addWidget(m_size);
    sizeRow->addWidget(m_keepRatio);
    sizeLayout->addLayout(sizeRow);
    // Only a picture that keeps its ratio leaves part of the screen to fill.
    m_backdrop =
        namedCheckBox("BackdropCheckBox",
                      QStringLiteral("Fill the rest with a soft copy of the picture"), m_sizeGroup);
    sizeLayout->addWidget(m_backdrop);
    layout->addWidget(m_sizeGroup);

    auto* durationGroup =
        named(new QGroupBox(QStringLiteral("Scene Duration"), this), "SceneDurationGroupBox");
    auto* durationRow = new QHBoxLayout(durationGroup);
    // "3" is only the starting text; the label follows the bar once its value changes.
    m_durationLabel = namedLabel("SceneDurationLabel", QStringLiteral("3"), durationGroup);
    m_durationLabel->setMinimumWidth(24);
    m_duration = named(new QScrollBar(Qt::Horizontal, durationGroup), "SceneDurationScrollBar");
    // Whole seconds, from 1 to 120; Page Up and Page Down move by 10.
    m_duration->setRange(1, 120);
    m_duration->setPageStep(10);
    m_duration->setSingleStep(1);
    // A scroll bar takes no focus of its own: this one is a control of the dialog, reached with
    // Tab and moved with the arrow and page keys.
    m_duration->setFocusPolicy(Qt::StrongFocus);
    // A scroll bar's keys go the way a view scrolls (Right lowers it); here Right and Up mean
    // longer.
    m_duration->setInvertedControls(false);
    m_duration->setAccessibleName(QStringLiteral("Scene Duration (seconds)"));
    durationRow->addWidget(m_durationLabel);
    durationRow->addWidget(m_duration, 1);
    durationRow->addWidget(namedLabel(nullptr, QStringLiteral("seconds"), durationGroup));
    layout->addWidget(durationGroup);

    auto* soundGroup = named(new QGroupBox(QStringLiteral("Sound"), this), "SoundGroupBox");
    auto* soundLayout = new QVBoxLayout(soundGroup);
    // Read-only and without a frame, so it reads like a label while its text can still be
    // selected.
    m_sound = named(new QLineEdit(QStringLiteral("No Sound"), soundGroup), "SoundLabel");
    m_sound->setReadOnly(true);
    m_sound->setFrame(false);
    auto* soundButtons = new QHBoxLayout;
    QPushButton* browse = namedButton("BrowseSoundButton", QStringLiteral("Browse..."), soundGroup);
    QPushButton* remove = namedButton("RemoveSoundButton", QStringLiteral("Remove"), soundGroup);
    soundButtons->addStretch(1);
    soundButtons->addWidget(browse);
    soundButtons->addWidget(remove);
    soundLayout->addWidget(m_sound);
    soundLayout->addLayout(soundButtons);
    layout->addWidget(soundGroup);

    // How the picture moves while the scene shows: a slow zoom or pan across it.
    auto* motionGroup = named(new QGroupBox(QStringLiteral("Motion"), this), "MotionGroupBox");
    auto* motionRow = new QHBoxLayout(motionGroup);
    m_motion = named(new QComboBox(motionGroup), "MotionBox");
    m_motion->addItems({QStringLiteral("None"), QStringLiteral("Zoom in"),
                        QStringLiteral("Zoom out"), QStringLiteral("Pan left"),
                        QStringLiteral("Pan right"), QStringLiteral("Pan up"),
                        QStringLiteral("Pan down"), QStringLiteral("Random")});
    m_motionAmount = named(new QSpinBox(motionGroup), "MotionAmount");
    // The bounds come from the motion engine, so the field cannot hold an amount it rejects.
    m_motionAmount->setRange(kMotionAmountLeast, kMotionAmountMost);
    m_motionAmount->setSuffix(QStringLiteral(" %"));
    motionRow->addWidget(m_motion, 1);
    motionRow->addWidget(namedLabel(nullptr, QStringLiteral("by"), motionGroup));
    motionRow->addWidget(m_motionAmount);
    layout->addWidget(motionGroup);
    layout->addStretch(1);

    // Size and sound are not bound: they are written by hand below.
    bind({{"SceneDurationScrollBar", SceneKey::SceneDuration},
          {"MotionBox", SceneKey::Motion},
          {"MotionAmount", SceneKey::MotionAmount},
          {"BackdropCheckBox", SceneKey::Backdrop}});
    // The number beside the bar follows it, also while a scene is shown.
    connect(m_duration, &QScrollBar::valueChanged, this,
            guarded([this](int v) { m_durationLabel->setText(QString::number(v)); }));
    // activated is emitted only on a user's choice, not on setCurrentIndex in setSizeControls, so
    // loading a scene writes no size.
    connect(m_size, qOverload<int>(&QComboBox::activated), this,
            guarded([this](int index) { sizeChosen(index); }));
    connect(m_keepRatio, &QCheckBox::toggled, this, guarded([this](bool ticked) {
                // A ticked box means full screen keeping ratios (3); an unticked one means
                // stretched full screen (2).
                write({{SceneKey::Size, ticked ? 3 : 2}});
            }));
    connect(browse, &QPushButton::clicked, this, guarded([this] { browseSound(); }));
    connect(remove, &QPushButton::clicked, this, guarded([this] { removeSound(); }));
}

void DisplayPage::showScreenSize()
{
    const QSize screen = screenSize();
    m_sizeGroup->setTitle(QStringLiteral("Display Size (current screen: %1x%2)")
                              .arg(screen.width())
                              .arg(screen.height()));
}

void DisplayPage::loadOwn(const Scene& scene)
{
    // Puts the size code into the controls before showing the sound and enabling the motion
    // amount.
    setSizeControls(scene.size);
    showSound(scene.sound);
    // An amount applies only to a motion, so the field is disabled for None.
    m_motionAmount->setEnabled(motionFromNumber(scene.motion) != Motion::None);
}

void DisplayPage::written(SceneKey key)
{
    if (key == SceneKey::Motion)
        m_motionAmount->setEnabled(motionFromNumber(scene().motion) != Motion::None);
    // Only code 3 leaves part of the screen around the picture, so only then can the backdrop be
    // chosen.
    if (key == SceneKey::Size)
        m_backdrop->setEnabled(scene().size == 3);
    // showingChanged may be unset, so it is tested before the call; a sound change does not count
    // as a change of showing.
    if ((key == SceneKey::Size || key == SceneKey::Motion || key == SceneKey::MotionAmount ||
         key == SceneKey::SceneDuration || key == SceneKey::Backdrop) &&
        showingChanged)
        showingChanged();
}

void DisplayPage::setSizeControls(int code)
{
    m_backdrop->setEnabled(code == 3);
    // Code 1 is actual size; the ratio box is disabled, and its tick is left as it was.
    if (code == 1) {
        m_size->setCurrentIndex(0);
        m_keepRatio->setEnabled(false);
    } else {
        m_size->setCurrentIndex(1);
        m_keepRatio->setEnabled(true);
        // Any code other than 1 picks Full Screen; only 2 clears the tick, so 3, or an unknown
        // value such as 0, shows ticked.
        m_keepRatio->setChecked(code != 2);
    }
}

void DisplayPage::sizeChosen(int index)
{
    m_keepRatio->setEnabled(index != 0);
    // For example, Full Screen (index 1) with the box ticked writes 3; Actual Size (index 0)
    // writes 1 whatever the tick.
    write({{SceneKey::Size, index == 0 ? 1 : m_keepRatio->isChecked() ? 3 : 2}});
}

void DisplayPage::browseSound()
{
    Prompts::FileDialog d;
    d.title = QStringLiteral("Choose the Scene's Sound");
    d.filter = soundFileFilter();
    d.mustExist = true;
    // Only existing files can be chosen; when several come back, only the first is used, and an
    // empty list means nothing changes.
    const QStringList files = prompts().openFiles(d);
    if (files.isEmpty())
        return;
    // The field is updated before the write, so it shows the new path at once.
    showSound(files.first());
    write({{SceneKey::Sound, files.first()}});
}

void DisplayPage::removeSound()
{
    showSound(QString());
    // An empty path is stored as the scene's sound, which the field shows as "No Sound".
    write({{SceneKey::Sound, QString()}});
}

// A sound the screen saver cannot play is shown greyed, saying why.
void DisplayPage::showSound(const QString& path)
{
    m_sound->setText(path.isEmpty() ? QStringLiteral("No Sound") : path);
    // An empty reason from notPlayableText is taken to mean the file can be played; an empty path
    // is never checked.
    const QString why = path.isEmpty() ? QString() : notPlayableText(path);
    m_sound->setToolTip(why);
    QPalette palette = m_sound->palette();
    // A playable sound gets the default palette's text colour back, so the grey does not linger
    // from an earlier scene.
    palette.setColor(QPalette::Text, why.isEmpty() ? QPalette().color(QPalette::Text) : Qt::gray);
    m_sound->setPalette(palette);
}

} // namespace gf
