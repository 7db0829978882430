/*
 * Builds the Transition Effects page: a group combo box, a checkable list showing one group's
 * styles, Select All and UnSelect All, and a threaded TPicShow preview. m_checked holds one check
 * per position of transitionSetStyles and is the page's state; the list widget mirrors only the
 * current group's slice, whose first position is kept in m_groupStart to map rows back. The
 * preview alternates two sample pictures with the highlighted style: a half-second timer starts a
 * run and stops itself while it plays, and OnComplete restarts it if the page is still active. The
 * dialog drives setActive and stopPreview from tab changes and closing.
 */
#include "options/transitioneffectspage.h"

#include "dialogkit/namedcontrols.h"
#include "engine/transitionstyles.h"
#include "options/optionsfiles.h"
#include "options/transitionset.h"
#include "picshow/PicShow.h"
#include "picshow/samplepictures.h"
#include "platform/commandguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace gf
{

namespace
{

const QSize kTransitionPreview(168, 126);

} // namespace

TransitionEffectsPage::TransitionEffectsPage(QWidget* parent)
    : OptionsPage(parent), m_checked(transitionSetStyles().size(), true),
      m_sampleA(sampleOldPicture(kTransitionPreview)),
      m_sampleB(sampleNewPicture(kTransitionPreview))
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(wrappedText(QStringLiteral("Display images with one of the  checked "
                                                 "transition effects below:")),
                      0, 0, 1, 2);
    m_groups = named(new QComboBox, "TransitionComboBox");
    for (const TransitionGroup& g : transitionGroups())
        m_groups->addItem(g.name);
    // Makes every group visible in the drop-down without scrolling.
    m_groups->setMaxVisibleItems(transitionGroups().size());
    layout->addWidget(m_groups, 1, 0);
    m_shown = named(new QListWidget, "TransitionCheckListBox");
    layout->addWidget(m_shown, 2, 0, 2, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* all = namedButton("TransitionSelectAllButton", QStringLiteral("Select All"));
    QPushButton* none = namedButton("TransitionUnSelectAllButton", QStringLiteral("UnSelect All"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    layout->addLayout(buttons, 4, 0);

    m_previewOn = namedCheckBox("PreviewCheckBox", QStringLiteral("Preview"));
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
        wrappedText(QStringLiteral("(note: Only available when the image transition property is "
                                   "\"random\".)")),
        5, 0, 1, 2);
    // Not started here; only setActive(true) and previewComplete start it.
    m_previewTimer = named(new QTimer(this), "PreviewTimer");
    m_previewTimer->setInterval(500);

    connect(m_groups, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guarded([this](int g) { showGroup(g); }));
    connect(m_shown, &QListWidget::itemChanged, this,
            guarded([this](QListWidgetItem* item) { toggled(item); }));
    connect(all, &QPushButton::clicked, this, guarded([this] { checkShownGroup(true); }));
    connect(none, &QPushButton::clicked, this, guarded([this] { checkShownGroup(false); }));
    connect(m_previewTimer, &QTimer::timeout, this, guarded([this] { previewTick(); }));
    connect(m_previewShow, &TCustomPicShow::OnComplete, this,
            guarded([this] { previewComplete(); }));
}

TransitionEffectsPage::~TransitionEffectsPage()
{
    stopPreview();
}

bool TransitionEffectsPage::anyChecked() const
{
    return std::any_of(m_checked.begin(), m_checked.end(), [](bool b) { return b; });
}

void TransitionEffectsPage::loadOwn(const ShowOptions& o)
{
    const QList<int>& styles = transitionSetStyles();
    // Position i takes its check from the stored set at its style number,
    // o.transitions[styles[i]].
    for (int i = 0; i < styles.size(); ++i)
        m_checked[std::size_t(i)] = o.transitions[std::size_t(styles[i])];
    // Fills the list with group 0, the whole list, showing the loaded checks.
    showGroup(0);
}

void TransitionEffectsPage::saveOwn(ShowOptions& o) const
{
    // The pivots (119 to 122) are not offered and always leave the set.
    for (int style = 119; style <= 122; ++style)
        o.transitions[std::size_t(style)] = false;
    const QList<int>& styles = transitionSetStyles();
    for (int i = 0; i < styles.size(); ++i)
        o.transitions[std::size_t(styles[i])] = m_checked[std::size_t(i)];
}

void TransitionEffectsPage::showGroup(int group)
{
    const QList<TransitionGroup>& groups = transitionGroups();
    // An index outside the groups, as the combo box reports when it is emptied, leaves the list as
    // it is.
    if (group < 0 || group >= groups.size())
        return;
    // Blocks itemChanged while the items are rebuilt, so setting their check states does not go
    // back into m_checked through toggled().
    const QSignalBlocker blocker(m_shown);
    m_shown->clear();
    m_groupStart = groups[group].first;
    // Group bounds are list positions, not style numbers: "Bars" shows positions 74 to 83, ten
    // rows, with row 0 mapping to position 74.
    for (int i = groups[group].first; i <= groups[group].last; ++i) {
        auto* item = new QListWidgetItem(
            QString::fromLatin1(transitionStyle(transitionSetStyles()[i]).listName), m_shown);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_checked[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
}

void TransitionEffectsPage::toggled(QListWidgetItem* item)
{
    // The toggled entry's own row: a click on a box need not make its row the current one.
    const int position = m_groupStart + m_shown->row(item);
    // Ignores an item whose row maps outside the list.
    if (position >= 0 && position < int(m_checked.size()))
        m_checked[std::size_t(position)] = item->checkState() == Qt::Checked;
}

void TransitionEffectsPage::checkShownGroup(bool on)
{
    // Same blocking as in showGroup: m_checked is updated here directly instead of through
    // toggled().
    const QSignalBlocker blocker(m_shown);
    for (int i = 0; i < m_shown->count(); ++i) {
        m_shown->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_checked[std::size_t(m_groupStart + i)] = on;
    }
}

// Stopping the timer does not end a run that is playing; previewComplete then finds m_active false
// and leaves the timer stopped.
void TransitionEffectsPage::setActive(bool active)
{
    m_active = active;
    if (active)
        m_previewTimer->start();
    else
        m_previewTimer->stop();
}

void TransitionEffectsPage::previewTick()
{
    // With nothing highlighted, the preview unchecked or the page inactive, the tick does nothing
    // and the timer tries again half a second later.
    const int row = m_shown->currentRow();
    if (!m_previewOn->isChecked() || !m_active || row < 0)
        return;
    if (m_previewShow->Busy())
        return;
    // The timer stays stopped while the run plays; previewComplete starts it again.
    m_previewTimer->stop();
    // Flips between 0 and 1, so each run goes to the other sample picture and the transition
    // always has a change to show.
    m_previewToggle = 1 - m_previewToggle;
    m_previewShow->setPicture(m_previewToggle == 1 ? m_sampleB : m_sampleA);
    m_previewShow->setStyle(transitionSetStyles()[m_groupStart + row]);
    m_previewShow->Execute();
}

void TransitionEffectsPage::previewComplete()
{
    if (m_active)
        m_previewTimer->start();
}

void TransitionEffectsPage::stopPreview()
{
    // Cleared first, so an OnComplete that arrives after Stop() does not start the timer again.
    m_active = false;
    if (m_previewTimer)
        m_previewTimer->stop();
    if (m_previewShow && m_previewShow->Busy())
        m_previewShow->Stop();
}

} // namespace gf
