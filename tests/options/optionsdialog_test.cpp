#include "options/optionsdialog.h"
#include "options/splashgeometry.h"
#include "options/transitionset.h"
#include "picshow/PicShow.h"
#include "platform/musicplayer.h"
#include "platform/prompts.h"
#include "project/inistore.h"
#include "project/musiclist.h"
#include "project/project.h"
#include "project/projectkeys.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <iterator>

using namespace gf;
using namespace gf::ini;
using gf::test::readFile;
using gf::test::scriptedPrompts;

namespace
{

// The start of a WAV file: enough for the tool to take it for a sound.
const QByteArray kWaveHead("RIFF\x24\0\0\0WAVEfmt ", 16);

// Records what the dialog asks of the player.
class FakePlayer : public MusicPlayer
{
public:
    QStringList calls;
    void setFileName(const QString& path) override { calls << "file " + path; }
    void play() override { calls << "play"; }
    void stop() override { calls << "stop"; }
};

class OptionsDialogTest : public gf::test::FoldersTest
{
protected:
    Project project;
    FakePlayer player;
    std::unique_ptr<OptionsDialog> dialog;

    void open() { dialog = std::make_unique<OptionsDialog>(project, player); }
    template <typename T> T* find(const char* name)
    {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool checked(const char* name) { return find<QAbstractButton>(name)->isChecked(); }
    IniStore& store() { return project.store(); }
    QString picture(const QString& name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString p = dirs.path("pics/" + name);
        img.save(p, "BMP");
        return p;
    }
    QStringList shownNames()
    {
        QStringList names;
        auto* list = find<QListWidget>("TransitionCheckListBox");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
};

TEST_F(OptionsDialogTest, ANewProjectShowsTheDefaultsAndCancelWritesNothing)
{
    const QByteArray before = readFile(store().path());
    open();
    EXPECT_EQ(dialog->windowTitle(), "Global Settings");
    for (const char* name :
         {"ExitOnMouseMoveCheckBox", "ExitOnMouseClickCheckBox", "ExitOnKeyPressCheckBox",
          "ShowImageRandomlyCheckBox", "SplashFadeOutCheckBox", "ActualSizeRadioButton",
          "SelectColorRadioButton", "TiledRadioButton", "MusicOrderRadioButton",
          "MusicLoopCheckBox", "PreviewCheckBox"})
        EXPECT_TRUE(checked(name)) << name;
    EXPECT_FALSE(checked("ClearOldImageCheckBox"));
    EXPECT_EQ(find<QSpinBox>("SplashIntervalSpinEdit")->value(), 3);
    EXPECT_EQ(find<QSpinBox>("PlayMusicIntervalSpinEdit")->value(), 3);
    EXPECT_EQ(find<QListWidget>("TransitionCheckListBox")->count(), 123);
    for (bool c : dialog->transitionChecks())
        EXPECT_TRUE(c);

    find<QCheckBox>("ClearOldImageCheckBox")->setChecked(true);
    find<QPushButton>("TransitionUnSelectAllButton")->click();
    find<QPushButton>("CancelBtn")->click();
    EXPECT_EQ(readFile(store().path()), before);
    EXPECT_FALSE(project.isModified());
    EXPECT_TRUE(player.calls.contains("stop"));
}

TEST_F(OptionsDialogTest, OkSavesEverythingAndRefusesAnEmptyTransitionSet)
{
    store().writeInteger(section::Splash, key::SplashInterval, 20);
    store().writeInteger(section::Music, key::PlayMusicInterval, 99999);
    open();
    EXPECT_EQ(find<QSpinBox>("SplashIntervalSpinEdit")->value(), 10);
    EXPECT_EQ(find<QSpinBox>("PlayMusicIntervalSpinEdit")->value(), 3600);

    find<QPushButton>("TransitionUnSelectAllButton")->click();
    find<QPushButton>("OKBtn")->click();
    EXPECT_EQ(scriptedPrompts().texts(),
              QStringList{"Please check at least one transition effect!"});
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(dialog->result(), 0);

    // One entry of any group allows OK.
    find<QComboBox>("TransitionComboBox")->setCurrentIndex(12); // Miscellaneous
    find<QListWidget>("TransitionCheckListBox")->item(1)->setCheckState(Qt::Checked); // Fade
    find<QCheckBox>("ExitOnKeyPressCheckBox")->setChecked(false);
    find<QPushButton>("OKBtn")->click();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(store().readString(section::ExitOption, key::ExitOnKeyPress), "0");
    EXPECT_EQ(store().readString(section::Splash, key::SplashInterval), "10");
    EXPECT_EQ(store().readString(section::Music, key::PlayMusicInterval), "3600");
    for (int style = 119; style <= 122; ++style)
        EXPECT_EQ(store().readString(section::Transition, QString::number(style)), "0");
    int keys = 0;
    for (int style : transitionSetStyles()) {
        ++keys;
        EXPECT_EQ(store().readString(section::Transition, QString::number(style)),
                  style == 118 ? "1" : "0")
            << style;
    }
    EXPECT_EQ(keys, 123);
}

TEST_F(OptionsDialogTest, SelectAllTouchesOnlyTheShownGroup)
{
    store().writeBool(section::Transition, "5", false);
    store().writeBool(section::Transition, "124", false);
    open();
    find<QPushButton>("TransitionUnSelectAllButton")->click(); // all groups
    auto* groups = find<QComboBox>("TransitionComboBox");
    ASSERT_EQ(groups->count(), 13);
    groups->setCurrentIndex(11);
    EXPECT_EQ(shownNames(), (QStringList{"Speckle appear from right", "Speckle appear from left",
                                         "Speckle appear from bottom", "Speckle appear from top"}));
    find<QPushButton>("TransitionSelectAllButton")->click();
    const QList<int>& styles = transitionSetStyles();
    for (int i = 0; i < styles.size(); ++i)
        EXPECT_EQ(dialog->transitionChecks()[std::size_t(i)], styles[i] >= 123 && styles[i] <= 126)
            << styles[i];

    // A box toggled in another row than the current one changes that row's style.
    groups->setCurrentIndex(1);
    auto* list = find<QListWidget>("TransitionCheckListBox");
    list->setCurrentRow(0);
    list->item(3)->setCheckState(Qt::Checked); // Reveal from bottom = 23
    EXPECT_TRUE(dialog->transitionChecks()[3]);
    EXPECT_FALSE(dialog->transitionChecks()[0]);
}

TEST_F(OptionsDialogTest, MusicListAuditionAndSaving)
{
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << dirs.writeFile(QStringLiteral("m/%1.wav").arg(i), kWaveHead);
    store().writeInteger(section::Music, key::MusicCount, 5);
    for (int i = 0; i < 5; ++i)
        store().writeString(section::Musics, musicKey(i + 1), files[i]);
    open();
    auto* list = find<QListWidget>("MusicsListBox");
    ASSERT_EQ(list->count(), 5);

    // Play with nothing selected does nothing at all.
    find<QPushButton>("MusicPlayButton")->click();
    EXPECT_TRUE(player.calls.isEmpty());
    list->setCurrentRow(1);
    find<QPushButton>("MusicPlayButton")->click();
    EXPECT_EQ(player.calls, (QStringList{"stop", "file " + files[1], "play"}));

    // A file the player cannot play: its own words in an error box.
    ASSERT_TRUE(player.onError);
    player.onError("Could not determine type of stream.");
    ASSERT_EQ(scriptedPrompts().boxes.size(), 1);
    EXPECT_EQ(scriptedPrompts().boxes[0].kind, Prompts::Kind::Critical);
    EXPECT_EQ(scriptedPrompts().boxes[0].text, "Could not determine type of stream.");
    scriptedPrompts().clear();

    // Every list change stops it; a missing file is reported and removed.
    player.calls.clear();
    list->setCurrentRow(4);
    find<QPushButton>("MusicRemoveButton")->click();
    EXPECT_EQ(player.calls, (QStringList{"stop", "file "}));
    QFile::remove(files[3]);
    list->setCurrentRow(3);
    find<QPushButton>("MusicPlayButton")->click();
    EXPECT_EQ(scriptedPrompts().texts(),
              QStringList{"Can not locate this file! The invalid item should be removed."});
    EXPECT_EQ(list->count(), 3);

    // Leaving the page stops the audition.
    auto* pages = find<QTabWidget>("PageControl1");
    pages->setCurrentIndex(3);
    player.calls.clear();
    pages->setCurrentIndex(0);
    EXPECT_EQ(player.calls, (QStringList{"stop", "file "}));

    const QString added = dirs.writeFile("m/new.mid", "MThd");
    scriptedPrompts().answerOpen({added});
    find<QPushButton>("MusicAddButton")->click();
    ASSERT_FALSE(scriptedPrompts().openDialogs.isEmpty());
    EXPECT_EQ(scriptedPrompts().openDialogs.last().filter, soundFileFilter());
    find<QRadioButton>("MusicRandomRadioButton")->setChecked(true);
    find<QPushButton>("OKBtn")->click();
    EXPECT_EQ(store().readString(section::Music, key::MusicCount), "4");
    EXPECT_EQ(store().readString(section::Musics, musicKey(4)), added);
    EXPECT_EQ(store().readString(section::Musics, musicKey(5)), files[4]); // left, unread
    EXPECT_EQ(store().readString(section::Music, key::PlayMusicOrder), "2");
}

// A piece the screen saver cannot play (here a private key named as music) stays in the list,
// greyed and saying why, so the user sees what a build will refuse.
TEST_F(OptionsDialogTest, AMusicEntryThatIsNoSoundIsShownAsNotPlayable)
{
    const QString song = dirs.writeFile("m/song.mid", QByteArray("MThd\0\0\0\x06\0\x01\0\x02", 12));
    const QString secret = dirs.writeFile("m/id_rsa.mp3", "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    store().writeInteger(section::Music, key::MusicCount, 2);
    store().writeString(section::Musics, musicKey(1), song);
    store().writeString(section::Musics, musicKey(2), secret);
    open();
    auto* list = find<QListWidget>("MusicsListBox");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), song);
    EXPECT_TRUE(list->item(0)->toolTip().isEmpty());
    EXPECT_EQ(list->item(1)->text(), secret);
    EXPECT_TRUE(list->item(1)->toolTip().startsWith("Not playable: " + secret));
    EXPECT_EQ(list->item(1)->foreground().color(), QColor(Qt::gray));
    // A screen reader hears it too.
    EXPECT_EQ(list->item(0)->data(Qt::AccessibleTextRole).toString(), song);
    EXPECT_EQ(list->item(1)->data(Qt::AccessibleTextRole).toString(), secret + " (not playable)");
    EXPECT_EQ(list->item(1)->data(Qt::AccessibleDescriptionRole).toString(),
              list->item(1)->toolTip());

    // Play on it says once, in the tool's words, that it cannot be played; the player is not
    // asked to try.
    list->setCurrentRow(1);
    find<QPushButton>("MusicPlayButton")->click();
    EXPECT_EQ(scriptedPrompts().texts(), QStringList{list->item(1)->toolTip()});
    EXPECT_EQ(player.calls, QStringList{"stop"});
    EXPECT_EQ(list->count(), 2);
    list->setCurrentRow(0);
    find<QPushButton>("MusicPlayButton")->click();
    EXPECT_EQ(player.calls, (QStringList{"stop", "stop", "file " + song, "play"}));
}

// Add takes every file chosen, in order; each file dialog of the options says what it is for.
TEST_F(OptionsDialogTest, AddingMusicTakesEveryChosenFileAndEachDialogHasItsTitle)
{
    const QString one = dirs.writeFile("m/one.wav", kWaveHead);
    const QString two = dirs.writeFile("m/two.mid", "MThd");
    open();
    auto* list = find<QListWidget>("MusicsListBox");
    scriptedPrompts().answerOpen({one, two});
    find<QPushButton>("MusicAddButton")->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), one);
    EXPECT_EQ(list->item(1)->text(), two);
    ASSERT_EQ(scriptedPrompts().openDialogs.size(), 1);
    EXPECT_TRUE(scriptedPrompts().openDialogs[0].multiSelect);

    scriptedPrompts().answerOpen({});
    find<QPushButton>("BrowseSplashButton")->click();
    scriptedPrompts().answerOpen({});
    find<QRadioButton>("SelectImageRadioButton")->click();
    QStringList titles;
    for (const Prompts::FileDialog& d : scriptedPrompts().openDialogs)
        titles << d.title;
    EXPECT_EQ(titles, (QStringList{"Add Background Music", "Choose the Splash Screen Picture",
                                   "Choose the Background Picture"}));
}

TEST_F(OptionsDialogTest, TheMusicPageShowsTheListAsThePlayerReadsIt)
{
    const struct {
        int count, order, loop, interval;
        QStringList shown;
        bool random;
    } cases[] = {
        {3, 2, 0, 0, {"/m/a.mp3", "", "/m/c.mid"}, true},
        {-1, 1, 1, -7, {}, false},
        // Only 2 is random: the player plays any other order in sequence.
        {1, 3, 5, 4000, {"/m/a.mp3"}, false},
        {0, 0, 1, 3600, {}, false},
    };
    store().writeString(section::Musics, musicKey(1), "/m/a.mp3");
    store().writeString(section::Musics, musicKey(3), "/m/c.mid");
    for (const auto& c : cases) {
        store().writeInteger(section::Music, key::MusicCount, c.count);
        store().writeInteger(section::Music, key::PlayMusicOrder, c.order);
        store().writeInteger(section::Music, key::PlayMusicLoop, c.loop);
        store().writeInteger(section::Music, key::PlayMusicInterval, c.interval);
        const MusicList read = readMusicList(store());
        open();
        auto* list = find<QListWidget>("MusicsListBox");
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        EXPECT_EQ(shown, c.shown) << c.count;
        EXPECT_EQ(shown, read.entries) << c.count;
        EXPECT_EQ(checked("MusicRandomRadioButton"), c.random) << c.order;
        EXPECT_EQ(checked("MusicRandomRadioButton"), read.shuffled) << c.order;
        EXPECT_EQ(checked("MusicOrderRadioButton"), !read.shuffled) << c.order;
        EXPECT_EQ(checked("MusicLoopCheckBox"), read.loop) << c.loop;
        EXPECT_EQ(find<QSpinBox>("PlayMusicIntervalSpinEdit")->value(), read.intervalSeconds)
            << c.interval;
    }
}

TEST_F(OptionsDialogTest, MissingPicturesAreReportedAndForgotten)
{
    store().writeInteger(section::Background, key::BackgroundMod, 2);
    store().writeString(section::Background, key::BackgroundImage, dirs.path("gone.bmp"));
    store().writeString(section::Splash, key::SplashScreenImage, dirs.path("gone-too.bmp"));
    open();
    EXPECT_EQ(scriptedPrompts().texts(), (QStringList{"Can not locate background image file!",
                                                      "Can not locate splash screen file!"}));
    EXPECT_TRUE(checked("SelectColorRadioButton"));
    EXPECT_TRUE(find<QLineEdit>("SplashScreenImageEdit")->text().isEmpty());
    find<QPushButton>("OKBtn")->click();
    EXPECT_EQ(store().readString(section::Background, key::BackgroundMod), "1");
    EXPECT_EQ(store().readString(section::Background, key::BackgroundImage, "<none>"), "");
}

TEST_F(OptionsDialogTest, ChoosingTheImageModeWithoutAPictureFallsBackToColour)
{
    open();
    // Without a picture there is no preview, and no empty frame where it would be.
    QWidget* previewFrame = find<QLabel>("backgroundimage")->parentWidget();
    EXPECT_TRUE(previewFrame->isHidden());
    scriptedPrompts().answerOpen({});
    find<QRadioButton>("SelectImageRadioButton")->click();
    EXPECT_TRUE(checked("SelectColorRadioButton"));
    EXPECT_TRUE(find<QPushButton>("SelectColorButton")->isEnabled());

    const QString tile = picture("tile.bmp", 20, 10);
    scriptedPrompts().answerOpen({tile});
    find<QRadioButton>("SelectImageRadioButton")->click();
    EXPECT_TRUE(checked("SelectImageRadioButton"));
    EXPECT_FALSE(find<QPushButton>("SelectColorButton")->isEnabled());
    EXPECT_FALSE(find<QLabel>("backgroundimage")->isHidden());
    EXPECT_FALSE(previewFrame->isHidden());
    scriptedPrompts().answerColor(QColor(0x11, 0x22, 0x33));
    find<QRadioButton>("SelectColorRadioButton")->click();
    find<QPushButton>("SelectColorButton")->click();
    find<QPushButton>("OKBtn")->click();
    EXPECT_EQ(store().readString(section::Background, key::BackgroundColor),
              QString::number(0x332211));
    // The picture is kept for a later image mode.
    EXPECT_EQ(store().readString(section::Background, key::BackgroundImage), tile);
}

TEST_F(OptionsDialogTest, TheSplashPreviewLaysTheSplashOverTheBackgroundAsTheShowDoes)
{
    // A tile whose left half is transparent: the show puts the background colour under it.
    QImage tile(10, 10, QImage::Format_ARGB32);
    tile.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            tile.setPixel(x, y, qRgb(0, 0, 255));
    const QString tilePath = dirs.path("pics/tile.png");
    ASSERT_TRUE(tile.save(tilePath, "PNG"));
    QImage splash(400, 300, QImage::Format_RGB32);
    splash.fill(Qt::green);
    const QString splashPath = dirs.path("pics/splash.png");
    ASSERT_TRUE(splash.save(splashPath, "PNG"));
    store().writeInteger(section::Background, key::BackgroundMod, 2);
    store().writeInteger(section::Background, key::BackgroundColor, 0x0000FF); // red
    store().writeInteger(section::Background, key::BackgroundImageMode, 1);
    store().writeString(section::Background, key::BackgroundImage, tilePath);
    store().writeString(section::Splash, key::SplashScreenImage, splashPath);
    store().writeInteger(section::Splash, key::SplashFullScreen, 1);
    open();

    const QImage shown = find<QLabel>("SplashPreviewImage")->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(188, 141));
    // Fitted at 188 x 141, the splash leaves no band on either side; it covers the middle.
    EXPECT_EQ(shown.pixel(94, 70), qRgb(0, 255, 0));
    // Its own preview shows the picture over black.
    const QImage background = find<QLabel>("backgroundimage")->pixmap().toImage();
    EXPECT_EQ(background.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(background.pixel(17, 2), qRgb(0, 0, 255));

    // A splash at its own size on the screen leaves the tiled background around it.
    find<QRadioButton>("ActualSizeRadioButton")->click();
    const QImage small = find<QLabel>("SplashPreviewImage")->pixmap().toImage();
    EXPECT_EQ(small.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(small.pixel(7, 2), qRgb(0, 0, 255));
    EXPECT_EQ(small.pixel(94, 70), qRgb(0, 255, 0));
}

TEST_F(OptionsDialogTest, SavingWritesZeroForTheUnlistedStylesWhateverTheProjectHeld)
{
    for (int style = 119; style <= 122; ++style)
        store().writeBool(section::Transition, QString::number(style), true);
    open();
    find<QPushButton>("OKBtn")->click();
    ASSERT_EQ(dialog->result(), int(QDialog::Accepted));
    for (int style = 119; style <= 122; ++style)
        EXPECT_EQ(store().readString(section::Transition, QString::number(style)), "0") << style;
}

TEST_F(OptionsDialogTest, EachGroupShowsExactlyItsOwnRows)
{
    struct Group {
        const char* name;
        int count;
        const char* first;
        const char* last;
    };
    const Group groups[] = {
        {"All Transition Effects", 123, "Reveal from left", "Dissolve"},
        {"Reveal Groupe A", 19, "Reveal from left", "Reveal diagonal from bottom right"},
        {"Reveal Groupe B", 13, "Curved Reveal from left", "Starburst clockwise from center"},
        {"Slide Show", 9, "Slide in from right", "Quarters Slide in to centre"},
        {"Expand Show", 14, "Expand from right", "Expand to centre"},
        {"Appear and Contract", 11, "Appear and Contract to left", "Appear and Contract to centre"},
        {"Build up", 4, "Build up from right", "Build up from top"},
        {"Unroll", 4, "Unroll from left", "Unroll from bottom"},
        {"Bars", 10, "Bars in from right", "Bars from top and bottom"},
        {"Criss Cross", 14, "Criss Cross reveal from bottom right",
         "Criss Cross reveal from bottom left top right"},
        {"Uneven shred", 18, "Uneven shred from right", "Uneven shred to centre"},
        {"Speckle appear", 4, "Speckle appear from right", "Speckle appear from top"},
        {"Miscellaneous", 3, "Triangle", "Dissolve"},
    };
    open();
    auto* combo = find<QComboBox>("TransitionComboBox");
    ASSERT_EQ(combo->count(), int(std::size(groups)));
    for (int i = 0; i < combo->count(); ++i) {
        const Group& g = groups[i];
        combo->setCurrentIndex(i);
        const QStringList names = shownNames();
        EXPECT_EQ(combo->itemText(i), g.name);
        ASSERT_EQ(names.size(), g.count) << g.name;
        EXPECT_EQ(names.first(), g.first) << g.name;
        EXPECT_EQ(names.last(), g.last) << g.name;
    }
}

TEST_F(OptionsDialogTest, ThePreviewPlaysTheHighlightedRowOfTheShownGroup)
{
    open();
    dialog->setPage(OptionsDialog::Transitions);
    dialog->show();
    find<QComboBox>("TransitionComboBox")->setCurrentIndex(3);     // Slide Show, from row 32
    find<QListWidget>("TransitionCheckListBox")->setCurrentRow(2); // Slide in from bottom
    auto* timer = find<QTimer>("PreviewTimer");
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    EXPECT_EQ(find<TPicShow>("PreviewPicShow")->Style(), 20);
}

TEST_F(OptionsDialogTest, ThePageAndThePreviewFollowEachOther)
{
    open();
    dialog->setPage(OptionsDialog::Transitions);
    EXPECT_EQ(find<QTabWidget>("PageControl1")->currentIndex(), 4);
    auto* timer = dialog->findChild<QTimer*>("PreviewTimer");
    ASSERT_NE(timer, nullptr);
    dialog->show();
    EXPECT_TRUE(timer->isActive());
    dialog->setPage(OptionsDialog::General);
    EXPECT_FALSE(timer->isActive());
}

TEST(SplashGeometry, TheSplashPreviewIsAScaleModelOfTheScreen)
{
    struct Case {
        bool fullScreen;
        QSize picture;
        QRect expected;
    };
    const QSize box(188, 141);
    const QSize screen(1024, 768);
    for (const Case& c :
         {Case{true, {400, 100}, {0, 47, 188, 47}}, Case{true, {100, 400}, {76, 0, 35, 141}},
          Case{false, {512, 384}, {47, 35, 94, 70}}, Case{true, {0, 0}, QRect()}})
        EXPECT_EQ(splashPreviewRect(c.fullScreen, c.picture, box, screen), c.expected)
            << c.picture.width();
}

} // namespace

// What several monitors show: one choice of four, absent meaning the primary monitor only,
// written by OK and carried by the project file.
TEST_F(OptionsDialogTest, MonitorsChoiceIsShownSavedAndCarriedByTheProject)
{
    open();
    auto* monitors = find<QComboBox>("MonitorsComboBox");
    QStringList texts;
    for (int i = 0; i < monitors->count(); ++i)
        texts << monitors->itemText(i);
    EXPECT_EQ(texts,
              (QStringList{"The primary monitor only", "The same show on every monitor",
                           "Each monitor its own order", "One picture across all monitors"}));
    EXPECT_EQ(monitors->currentIndex(), 0);

    monitors->setCurrentIndex(2);
    find<QPushButton>("OKBtn")->click();
    EXPECT_EQ(store().readString(section::Picture, key::Monitors), "2");

    const QString sca = dirs.path("desk.sca");
    project.saveTo(sca);
    store().writeInteger(section::Picture, key::Monitors, 0);
    project.open(sca);
    EXPECT_EQ(project.store().readString(section::Picture, key::Monitors), "2");
    open();
    EXPECT_EQ(find<QComboBox>("MonitorsComboBox")->currentIndex(), 2);

    // A value beyond the four is taken as the nearest.
    store().writeInteger(section::Picture, key::Monitors, 7);
    open();
    EXPECT_EQ(find<QComboBox>("MonitorsComboBox")->currentIndex(), 3);
}
