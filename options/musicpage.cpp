/*
 * Edits the background music: a list of sound files with add, remove, clear, play and stop, the
 * play order, looping, and a pause between tracks. The list is filled and read through loadEntries
 * and entries; only the order radios go through loadOwn and saveOwn, and loop and interval go
 * through bind. Play and double-click play the selected entry on the MusicPlayer passed to the
 * constructor. Each list edit first stops it and empties its file name. An entry that
 * notPlayableText objects to stays in the list, greyed, with the reason as its tooltip.
 */
#include "options/musicpage.h"

#include "dialogkit/namedcontrols.h"
#include "options/optionsfiles.h"
#include "platform/commandguard.h"
#include "platform/musicplayer.h"
#include "platform/soundcheck.h"
#include "project/musiclist.h"

#include <QBrush>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gf
{

// Every play, stop and file-name change on this page goes to the player passed in here.
MusicPage::MusicPage(MusicPlayer& player, QWidget* parent) : OptionsPage(parent), m_player(player)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedText(QStringLiteral(
        "Add sound files to play in the background as the screensaver displays images.")));
    auto* row = new QHBoxLayout;
    m_musics = named(new QListWidget, "MusicsListBox");
    row->addWidget(m_musics, 1);
    auto* buttons = new QVBoxLayout;
    QPushButton* add = namedButton("MusicAddButton", QStringLiteral("Add"));
    QPushButton* remove = namedButton("MusicRemoveButton", QStringLiteral("Remove"));
    QPushButton* clear = namedButton("MusicClearButton", QStringLiteral("Clear"));
    QPushButton* play = namedButton("MusicPlayButton", QStringLiteral("Play"));
    QPushButton* stop = namedButton("MusicStopButton", QStringLiteral("Stop"));
    for (QPushButton* b : {add, remove, clear, play, stop})
        buttons->addWidget(b);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    auto* order = new QHBoxLayout;
    m_inOrder = namedRadio("MusicOrderRadioButton", QStringLiteral("Play in sequence"));
    m_random = namedRadio("MusicRandomRadioButton", QStringLiteral("Play ramdomly"));
    order->addWidget(m_inOrder);
    order->addWidget(m_random);
    order->addWidget(namedCheckBox("MusicLoopCheckBox", QStringLiteral("Loop")));
    order->addStretch(1);
    layout->addLayout(order);
    auto* interval = new QHBoxLayout;
    auto* pause = named(new QSpinBox, "PlayMusicIntervalSpinEdit");
    // The pause between tracks is in seconds, from 0 up to kMaxMusicInterval.
    pause->setRange(0, kMaxMusicInterval);
    interval->addWidget(new QLabel(QStringLiteral("The interval between each music: ")));
    interval->addWidget(pause);
    interval->addWidget(new QLabel(QStringLiteral("seconds")));
    interval->addStretch(1);
    layout->addLayout(interval);

    bind({{"MusicLoopCheckBox", "PlayMusicLoop"},
          {"PlayMusicIntervalSpinEdit", "PlayMusicInterval"}});
    connect(add, &QPushButton::clicked, this, guarded([this] { addMusic(); }));
    connect(remove, &QPushButton::clicked, this, guarded([this] { removeMusic(); }));
    connect(clear, &QPushButton::clicked, this, guarded([this] { clearMusic(); }));
    connect(play, &QPushButton::clicked, this, guarded([this] { playMusic(); }));
    // A double-click runs the same checks as Play, including the check that the item is selected.
    connect(m_musics, &QListWidget::itemDoubleClicked, this, guarded([this] { playMusic(); }));
    connect(stop, &QPushButton::clicked, this, guarded([this] { stopMusic(); }));
}

namespace
{

// An entry the screen saver cannot play stays in the list (it can still be selected and
// removed), greyed, and says why, to the eye and to a screen reader.
void markPlayable(QListWidgetItem* item)
{
    // An empty reason means the entry is playable: it keeps its normal colour and gets an empty
    // tooltip and description.
    const QString why = notPlayableText(item->text());
    item->setToolTip(why);
    item->setData(Qt::AccessibleTextRole, soundEntryText(item->text()));
    item->setData(Qt::AccessibleDescriptionRole, why);
    if (!why.isEmpty())
        item->setForeground(QBrush(Qt::gray));
}

} // namespace

void MusicPage::loadEntries(const QStringList& entries)
{
    // Clearing first makes a load replace the list rather than add to it.
    m_musics->clear();
    m_musics->addItems(entries);
    for (int i = 0; i < m_musics->count(); ++i)
        markPlayable(m_musics->item(i));
}

QStringList MusicPage::entries() const
{
    QStringList list;
    for (int i = 0; i < m_musics->count(); ++i)
        list.append(m_musics->item(i)->text());
    return list;
}

void MusicPage::loadOwn(const ShowOptions& o)
{
    (musicPlaying(o).shuffled ? m_random : m_inOrder)->setChecked(true);
}

void MusicPage::saveOwn(ShowOptions& o) const
{
    // 1 is in sequence, 2 is random; loadOwn reads the same choice back through
    // musicPlaying(o).shuffled.
    o.musicOrder = m_inOrder->isChecked() ? 1 : 2;
}

void MusicPage::stopMusic()
{
    m_player.stop();
    // Emptying the file name after stopping means the next play has to set a file again, as
    // playMusic does.
    m_player.setFileName(QString());
}

void MusicPage::addMusic()
{
    stopMusic();
    Prompts::FileDialog dialog =
        openDialog(QStringLiteral("Add Background Music"), soundFileFilter());
    dialog.multiSelect = true;
    // Every file chosen is added, in the order given.
    for (const QString& file : prompts().openFiles(dialog)) {
        m_musics->addItem(file);
        // The item just added is the last one, so the last index marks it.
        markPlayable(m_musics->item(m_musics->count() - 1));
    }
}

void MusicPage::removeMusic()
{
    stopMusic();
    // Deleting a QListWidgetItem takes it out of its list; with no current item nothing is
    // removed.
    if (QListWidgetItem* item = m_musics->currentItem())
        delete item;
}

void MusicPage::clearMusic()
{
    stopMusic();
    m_musics->clear();
}

void MusicPage::playMusic()
{
    QListWidgetItem* item = m_musics->currentItem();
    // An item that is current but was deselected is not played.
    if (!item || !item->isSelected())
        return;
    // The player is stopped before any check, so even a failed attempt silences the previous
    // track.
    m_player.stop();
    const QString path = item->text();
    if (!QFileInfo::exists(path)) {
        showInformation(
            QStringLiteral("Can not locate this file! The invalid item should be removed."));
        // The missing entry is removed right after the message.
        delete item;
        return;
    }
    // A greyed entry is said to be unplayable once, in the tool's words, instead of the media
    // player's.
    const QString why = notPlayableText(path);
    if (!why.isEmpty()) {
        showInformation(why);
        return;
    }
    // Only an entry that exists and has no reason against it reaches the player.
    m_player.setFileName(path);
    m_player.play();
}

} // namespace gf
