/*
 * Builds the Global Settings dialog from five OptionsPage tabs, fills them from the project's
 * store when it is made, and writes them back in one batch when OK is accepted. The splash page
 * borrows the background page's backdrop through a callback, and the background page asks the
 * splash page to redraw when it changes, which is why the background is loaded before the splash.
 * Tab changes drive side effects: leaving the music tab stops the audition, and the transition
 * preview runs only while its tab is current and the dialog is not closed. done() sets m_closed
 * before stopping the preview and the player, so later player errors and tab changes no longer
 * act.
 */
#include "options/optionsdialog.h"

#include "dialogkit/namedcontrols.h"
#include "options/backgroundpage.h"
#include "options/generalpage.h"
#include "options/musicpage.h"
#include "options/splashpage.h"
#include "options/transitioneffectspage.h"
#include "options/transitionset.h"
#include "platform/commandguard.h"
#include "platform/error.h"
#include "platform/musicplayer.h"
#include "platform/prompts.h"
#include "project/inistore.h"
#include "project/musiclist.h"
#include "project/project.h"
#include "project/showoptionsstore.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gf
{

OptionsDialog::OptionsDialog(Project& project, MusicPlayer& player, QWidget* parent)
    : QDialog(parent), m_project(project), m_player(player)
{
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(QStringLiteral("Global Settings"));
    setModal(true);

    m_general = new GeneralPage;
    m_splash = new SplashPage;
    m_background = new BackgroundPage;
    m_music = new MusicPage(m_player);
    m_transitions = new TransitionEffectsPage;
    // The two pages know nothing of each other and talk only through these callbacks, both
    // capturing the dialog: the splash preview draws on whatever the background page currently
    // shows, and a background change repaints it.
    m_splash->backdrop = [this] { return m_background->backdrop(); };
    m_background->backdropChanged = [this] { m_splash->redrawPreview(); };

    m_pages = named(new QTabWidget(this), "PageControl1");
    // Every page's tab stays in view.
    m_pages->setUsesScrollButtons(false);
    m_pages->addTab(m_general, QStringLiteral("General"));
    m_pages->addTab(m_splash, QStringLiteral("Splash Screen"));
    m_pages->addTab(m_background, QStringLiteral("Screen Background"));
    m_pages->addTab(m_music, QStringLiteral("Background Music"));
    m_pages->addTab(m_transitions, QStringLiteral("Transition Effects"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = namedButton("OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = namedButton("CancelBtn", QStringLiteral("Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, guarded([this] { accept(); }));
    connect(cancel, &QPushButton::clicked, this, guarded([this] { reject(); }));

    // Player errors are shown only until done() sets m_closed; the destructor clears this
    // callback, since the player is not owned and could otherwise still call into a destroyed
    // dialog.
    m_player.onError = [this](const QString& message) {
        if (!m_closed)
            showError(message);
    };

    // The first page is made current and the pages are loaded before currentChanged is connected,
    // so neither step runs pageChanged; showEvent does that once the dialog appears.
    m_pages->setCurrentIndex(0);
    load();
    connect(m_pages, &QTabWidget::currentChanged, this,
            guarded([this](int index) { pageChanged(index); }));
}

// Also covers a dialog destroyed without done(): the preview stops, the player's error callback is
// dropped and the audition ends.
OptionsDialog::~OptionsDialog()
{
    m_transitions->stopPreview();
    m_player.onError = nullptr;
    m_player.stop();
}

void OptionsDialog::setPage(Page page)
{
    m_pages->setCurrentIndex(int(page));
}

const std::vector<bool>& OptionsDialog::transitionChecks() const
{
    return m_transitions->checks();
}

void OptionsDialog::load()
{
    const IniStore& store = m_project.store();
    // Every page from the rows of the global settings table (defaults and bounds live there).
    // The background comes before the splash screen, whose preview shows it.
    const ShowOptions o = readShowOptions(store);
    m_general->load(o);
    m_background->load(o);
    m_splash->load(o);
    m_music->load(o);
    // The music list is a record of the store apart from ShowOptions, so the music page gets its
    // entries separately from its load().
    m_music->loadEntries(readMusicList(store).entries);
    m_transitions->load(o);
}

void OptionsDialog::save()
{
    IniStore& store = m_project.store();
    IniBatch batch;
    // The pages' settings, each written by its row of the global settings table.
    ShowOptions o = readShowOptions(store);
    for (OptionsPage* page : std::initializer_list<OptionsPage*>{m_general, m_splash, m_background,
                                                                 m_music, m_transitions})
        page->save(o);
    writeShowOptions(store, o, {"ExitOption", "Picture", "Splash", "Background"});

    MusicList music;
    music.entries = m_music->entries();
    // Shuffle, loop and interval come from the options the music page has just saved, so the music
    // list agrees with the show options written above.
    const MusicPlaying playing = musicPlaying(o);
    music.shuffled = playing.shuffled;
    music.loop = playing.loop;
    music.intervalSeconds = playing.intervalSeconds;
    writeMusicList(store, music);

    // The pivots (119 to 122) first, then the offered styles in the order of the list.
    std::vector<int> styleOrder = {119, 120, 121, 122};
    for (int style : transitionSetStyles())
        styleOrder.push_back(style);
    writeTransitionSet(store, o, styleOrder);
    batch.commit();
}

void OptionsDialog::done(int result)
{
    // Each refusal (no transition checked, or a failed save) returns without calling
    // QDialog::done, so the dialog stays open with the user's edits.
    if (result == QDialog::Accepted) {
        if (!m_transitions->anyChecked()) {
            showInformation(QStringLiteral("Please check at least one transition effect!"));
            return;
        }
        try {
            save();
        } catch (const Error& e) {
            showError(e.text());
            return;
        }
        // Reached only after save() returned without throwing.
        m_project.setModified();
    }
    // The dialog really closes: the preview and the music stop first.
    m_closed = true;
    m_transitions->stopPreview();
    m_player.stop();
    QDialog::done(result);
}

// A page set before showing has already run pageChanged through currentChanged; this call also
// covers page 0, which never changes, so whichever page is current when the dialog appears gets
// its preview started or stopped.
void OptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    pageChanged(m_pages->currentIndex());
}

// Example: leaving Music (3) for Transitions (4) stops the audition and starts the preview; going
// back from Transitions to Music calls setActive(false), which stops the preview timer.
void OptionsDialog::pageChanged(int index)
{
    if (m_lastPage == Music && index != Music)
        m_music->stopMusic();
    m_lastPage = index;
    m_transitions->setActive(index == Transitions && !m_closed);
}

} // namespace gf
