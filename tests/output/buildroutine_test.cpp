// The build routine: the order of the embedded files, the keys of the embedded project, the
// progress, the self-installer and what a failed build leaves behind.
#include "output/buildroutine.h"
#include "output/builtscreensaver.h"
#include "output/outputfile.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"
#include "tests/output/buildfixture.h"
#include "tests/support/resourcelimits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace gf::test
{
namespace
{

using namespace gf::ini;

class BuildRoutineTest : public BuildFixture
{
};

bool isExecutable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

TEST_F(BuildRoutineTest, TwoScenesGivePlayerSceneOneSceneZeroIniLengthTrailer)
{
    addScene(0, media("zero.jpg", "picture of scene zero, a bytes"));
    addScene(1, media("one.gif", "scene one's picture: b bytes long, longer than a"));
    const QByteArray a = real("picture of scene zero, a bytes");
    const QByteArray b = real("scene one's picture: b bytes long, longer than a");

    const QString out = dirs.path("out/show.scr");
    const QByteArray scr = build(out);
    const QByteArray ini = embeddedIni(scr);
    const qsizetype S = playerImage.size(), M = ini.size();

    // The worked layout: S + a + b + M + 8 bytes; scene 1 from S, scene 0 from S + b, the INI
    // from S + a + b, M at S + a + b + M and 1 at S + a + b + M + 4.
    ASSERT_EQ(scr.size(), S + a.size() + b.size() + M + 8);
    EXPECT_EQ(scr.left(S), playerImage);
    EXPECT_EQ(scr.mid(S, b.size()), b);
    EXPECT_EQ(scr.mid(S + b.size(), a.size()), a);
    EXPECT_EQ(scr.mid(S + a.size() + b.size(), M), ini);
    EXPECT_EQ(le32At(scr, S + a.size() + b.size() + M), M);
    EXPECT_EQ(le32At(scr, S + a.size() + b.size() + M + 4), 1);
    EXPECT_TRUE(isExecutable(out));
    EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
}

TEST_F(BuildRoutineTest, EmbeddedIniHasTypesSizesAndFileNamesButNoPicturePaths)
{
    const QString zero = media("PHOTO.JPG", "0123456789");
    const QString sound = media("bell.Wav", "RIFF....");
    addScene(0, zero, sound);
    addScene(1, media("one.bmp", "xyz"));
    QFile::rename(dirs.path("media/one.bmp"), dirs.path("media/noextension"));
    addScene(1, dirs.path("media/noextension"));
    project().writeString(section::Pictures, QStringLiteral("File1Caption"), "kept");

    const IniStore ini = iniOf(embeddedIni(build(dirs.path("out/a.scr"))));
    for (int n : {0, 1})
        EXPECT_FALSE(ini.valueExists(section::Pictures, sceneKey(n, SceneKey::Path))) << n;
    // The file's name without its folders, to name the scene by on another computer.
    EXPECT_EQ(ini.readString(section::Pictures, "File0Name"), "PHOTO.JPG");
    EXPECT_EQ(ini.readString(section::Pictures, "File1Name"), "noextension");
    EXPECT_EQ(ini.readString(section::Pictures, "File0Type"), ".JPG");
    EXPECT_EQ(ini.readString(section::Pictures, "File0DiskSize"),
              QString::number(real("0123456789").size()));
    EXPECT_EQ(ini.readString(section::Pictures, "FileSound0Type"), ".Wav");
    EXPECT_EQ(ini.readString(section::Pictures, "FileSound0DiskSize"),
              QString::number(real("RIFF....").size()));
    EXPECT_EQ(ini.readString(section::Pictures, "File0Sound"), "bell.Wav");
    EXPECT_TRUE(ini.valueExists(section::Pictures, "File1Type"));
    EXPECT_EQ(ini.readString(section::Pictures, "File1Type"), "");
    EXPECT_EQ(ini.readString(section::Pictures, "File1DiskSize"),
              QString::number(real("xyz").size()));
    EXPECT_FALSE(ini.valueExists(section::Pictures, "FileSound1Type"));
    EXPECT_FALSE(ini.valueExists(section::Pictures, "FileSound1DiskSize"));
    EXPECT_EQ(ini.readString(section::Pictures, "File1Caption"), "kept");
    EXPECT_FALSE(ini.readString(section::Identify, key::Id).isEmpty());
    // Nothing of the build goes back into the working project file.
    EXPECT_EQ(project().readString(section::Pictures, "File0"), zero);
    EXPECT_FALSE(project().valueExists(section::Pictures, "File0Type"));
}

TEST_F(BuildRoutineTest, SceneSoundSitsDirectlyBeforeItsPicture)
{
    addScene(0, media("p0.bmp", "P0P0P0"), media("s0.wav", "sound-of-zero"));
    addScene(1, media("p1.bmp", "P1P1P1P1"), media("s1.mp3", "S1"));
    const QByteArray p0 = real("P0P0P0"), s0 = real("sound-of-zero"), p1 = real("P1P1P1P1"),
                     s1 = real("S1");
    const QByteArray scr = build(dirs.path("out/s.scr"));
    const qsizetype S = playerImage.size();
    EXPECT_EQ(scr.mid(S, s1.size() + p1.size() + s0.size() + p0.size()), s1 + p1 + s0 + p0);
}

// Every kind of piece, in the order of the container, and the progress it reports: the
// pieces are copied, each to its place, in the order people count them.
TEST_F(BuildRoutineTest, AllPiecesInContainerOrderWithProgress)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    addScene(1, media("p1.jpg", "<scene1>"), media("s1.wav", "<sound1>"));
    IniStore p = project();
    p.writeString(section::Splash, key::SplashScreenImage, media("splash.gif", "<splash>"));
    p.writeInteger(section::Background, key::BackgroundMod, 2);
    p.writeString(section::Background, key::BackgroundImage, media("bg.bmp", "<bg>"));
    p.writeInteger(section::Music, key::MusicCount, 3);
    p.writeString(section::Musics, musicKey(1), media("m1.mp3", "<music1>"));
    p.writeString(section::Musics, musicKey(2), QString());
    p.writeString(section::Musics, musicKey(3), media("m3.MID", "<music3>"));
    dirs.writeFile("program/1.txt", "<readme>");
    p.writeString(section::CustomizeSettingDlg, key::BannerFile, media("banner.jpg", "<banner>"));
    p.writeString(section::CustomizePreviewDlg, key::PreviewImage, media("pv.bmp", "<preview>"));

    const QByteArray scr = build(dirs.path("out/all.scr"));
    const QByteArray ini = embeddedIni(scr);
    const QByteArray expected =
        real("<sound1>") + real("<scene1>") + real("<scene0>") + real("<splash>") + real("<bg>") +
        real("<music3>") + real("<music1>") + "<readme>" + real("<banner>") + real("<preview>");
    EXPECT_EQ(scr.mid(playerImage.size(), expected.size()), expected);
    EXPECT_EQ(scr.size(), playerImage.size() + expected.size() + ini.size() + 8);

    const IniStore e = iniOf(ini);
    struct Key {
        QString section, key, value;
    };
    auto sizeOf = [&](const char* tag) { return QString::number(real(tag).size()); };
    const Key keys[] = {
        {section::Splash, "SplashScreenImageType", ".gif"},
        {section::Splash, "SplashDiskSize", sizeOf("<splash>")},
        {section::Background, "BackgroundImageType", ".bmp"},
        {section::Background, "BackgroundImageDiskSize", sizeOf("<bg>")},
        {section::Musics, "Music3Type", ".MID"},
        {section::Musics, "Music3Size", sizeOf("<music3>")},
        {section::Musics, "Music1Type", ".mp3"},
        {section::Musics, "Music1Size", sizeOf("<music1>")},
        {section::CustomizeSettingDlg, "TxtFileDiskSize", "8"},
        {section::CustomizeSettingDlg, "BannerFileType", ".jpg"},
        {section::CustomizeSettingDlg, "BannerFileDiskSize", sizeOf("<banner>")},
        {section::CustomizePreviewDlg, "PreviewImageType", ".bmp"},
        {section::CustomizePreviewDlg, "PreviewImageDiskSize", sizeOf("<preview>")},
    };
    for (const Key& k : keys)
        EXPECT_EQ(e.readString(k.section, k.key, "<missing>"), k.value) << k.key.toStdString();
    // The empty entry adds no keys, and there is no type key for the read-me text.
    EXPECT_FALSE(e.valueExists(section::Musics, "Music2Type"));
    EXPECT_FALSE(e.valueExists(section::Musics, "Music2Size"));
    EXPECT_FALSE(e.valueExists(section::CustomizeSettingDlg, "TxtFileType"));

    // Total: 2 scenes + 3 music + 1 + splash + background + banner + preview = 10. Every
    // scene, splash, background, music entry (the empty one too), banner and preview picture
    // advances by one; the sound and the read-me text do not.
    EXPECT_EQ(progress.maximum, 10);
    const std::vector<int> positions = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10};
    EXPECT_EQ(progress.positions, positions);
    const std::vector<std::pair<PieceRole, int>> appended = {
        {PieceRole::ScenePicture, 0},  {PieceRole::ScenePicture, 1}, {PieceRole::SceneSound, 1},
        {PieceRole::Splash, 0},        {PieceRole::Background, 0},   {PieceRole::Music, 1},
        {PieceRole::Music, 3},         {PieceRole::Readme, 0},       {PieceRole::Banner, 0},
        {PieceRole::PreviewPicture, 0}};
    EXPECT_EQ(progress.appended, appended);
}

TEST_F(BuildRoutineTest, BackgroundInColourModeIsNotEmbedded)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    const QString bg = media("bg.bmp", "<background>");
    project().writeInteger(section::Background, key::BackgroundMod, 1);
    project().writeString(section::Background, key::BackgroundImage, bg);

    const QByteArray scr = build(dirs.path("out/bg.scr"));
    const QByteArray ini = embeddedIni(scr);
    EXPECT_EQ(scr.size(), playerImage.size() + real("<scene0>").size() + ini.size() + 8);
    const IniStore e = iniOf(ini);
    EXPECT_EQ(e.readString(section::Background, key::BackgroundImage), "bg.bmp");
    EXPECT_FALSE(e.valueExists(section::Background, "BackgroundImageType"));
    EXPECT_FALSE(e.valueExists(section::Background, "BackgroundImageDiskSize"));
    EXPECT_EQ(progress.maximum, 2);
}

TEST_F(BuildRoutineTest, EmptyOrMissingReadmeAddsNothing)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    struct Case {
        const char* name;
        bool exists;
        QByteArray content;
    };
    for (const Case& c :
         {Case{"missing", false, {}}, Case{"empty", true, {}}, Case{"text", true, "read me"}}) {
        QFile::remove(readmeTextFile);
        if (c.exists)
            dirs.writeFile("program/1.txt", c.content);
        const QByteArray scr = build(dirs.path("out/r.scr"));
        const QByteArray ini = embeddedIni(scr);
        const qsizetype picture = real("<scene0>").size();
        EXPECT_EQ(scr.mid(playerImage.size() + picture, c.content.size()), c.content) << c.name;
        EXPECT_EQ(scr.size(), playerImage.size() + picture + c.content.size() + ini.size() + 8)
            << c.name;
        const IniStore e = iniOf(ini);
        EXPECT_EQ(e.valueExists(section::CustomizeSettingDlg, "TxtFileDiskSize"),
                  !c.content.isEmpty())
            << c.name;
    }
}

TEST_F(BuildRoutineTest, SelfInstallerWrapsTheScreenSaverAndEndsWithTheSetupIniLength)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    addScene(1, media("p1.jpg", "<scene1>"));
    project().writeString(section::CustomizeSettingDlg, key::ScreensaverName, "Harbour Lights");
    // A file of the same name as the intermediate screen saver beside the output survives.
    const QString unrelated = dirs.writeFile("out/setup.scr", "an unrelated screen saver");
    const QString out = dirs.path("out/setup.exe");

    const QByteArray bytes = build(out, OutputType::SelfInstaller);
    const qsizetype T = setupImage.size();
    const qint32 K = le32At(bytes, bytes.size() - 4);
    ASSERT_GT(K, 0);
    const qsizetype L = bytes.size() - T - K - 4;
    // T + L + K + 4: the installer, the screen saver from T, the setup INI from T + L and K at
    // T + L + K.
    EXPECT_EQ(bytes.left(T), setupImage);
    const QByteArray scr = bytes.mid(T, L);
    EXPECT_EQ(scr.left(playerImage.size()), playerImage);
    EXPECT_EQ(le32At(scr, scr.size() - 4), 1);
    const QByteArray pictures = real("<scene1>") + real("<scene0>");
    EXPECT_EQ(scr.mid(playerImage.size(), pictures.size()), pictures);
    // The stretch from T is exactly one whole screen saver: S + a + b + M + 8 bytes.
    EXPECT_EQ(scr.size(), playerImage.size() + pictures.size() + embeddedIni(scr).size() + 8);

    const QByteArray setupIni = bytes.mid(T + L, K);
    const IniStore setup = iniOf(setupIni, "setup.ini");
    EXPECT_EQ(setup.sections(), QStringList{"Setup"});
    EXPECT_EQ(setup.keys(section::Setup), (QStringList{"ScreenSaverSize", "InstallMessage",
                                                       "InstallTitle", "ScreensaverName"}));
    EXPECT_EQ(setup.readString(section::Setup, "ScreenSaverSize"), QString::number(L));
    EXPECT_EQ(setup.readString(section::Setup, "InstallMessage"), "Press OK to install.");
    EXPECT_EQ(setup.readString(section::Setup, "InstallTitle"), "Install Screen Saver");
    EXPECT_EQ(setup.readString(section::Setup, "ScreensaverName"), "Harbour Lights");

    EXPECT_TRUE(isExecutable(out));
    EXPECT_EQ(readFile(unrelated), QByteArray("an unrelated screen saver"));
    EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
    // No intermediate screen saver is left in the working folder either.
    EXPECT_TRUE(QDir(workingFolder()).entryList({"*.scr"}, QDir::Files).isEmpty());
    EXPECT_EQ(QDir(dirs.path("out")).entryList(QDir::Files),
              (QStringList{"setup.exe", "setup.scr"}));
}

TEST_F(BuildRoutineTest, OutputExtensionFollowsTheType)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    const QString chosen = dirs.path("out/name.scr");
    EXPECT_EQ(buildOutput(request(chosen, OutputType::SelfInstaller), progress),
              dirs.path("out/name.exe"));
    EXPECT_EQ(buildOutput(request(dirs.path("out/other.exe"), OutputType::ScreenSaver), progress),
              dirs.path("out/other.scr"));
}

TEST_F(BuildRoutineTest, MissingPictureFailsNamingItAndLeavesNoPartialOutput)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    const QString gone = dirs.path("media/moved-away.jpg");
    addScene(1, gone);
    for (OutputType type : {OutputType::ScreenSaver, OutputType::SelfInstaller}) {
        const QString out =
            dirs.path(type == OutputType::ScreenSaver ? "out/fail.scr" : "out/fail.exe");
        try {
            buildOutput(request(out, type), progress);
            ADD_FAILURE() << "the build succeeded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().startsWith("Cannot open file " + gone)) << e.what();
            EXPECT_TRUE(e.text().contains("No such file")) << e.what();
        }
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
        EXPECT_TRUE(QDir(workingFolder()).entryList({"*.scr"}, QDir::Files).isEmpty());
    }
    EXPECT_TRUE(QDir(dirs.path("out")).entryList(QDir::Files).isEmpty());
}

TEST_F(BuildRoutineTest, AFullDiskFailsNamingTheOutputAndLeavesNothing)
{
    // The picture does not fit under the file-size limit: the write fails as on a full disk,
    // for any user.
    addScene(0, media("p0.jpg", QByteArray(256 * 1024, 'j')));
    for (OutputType type : {OutputType::ScreenSaver, OutputType::SelfInstaller}) {
        const QString out =
            dirs.path(type == OutputType::ScreenSaver ? "out/full.scr" : "out/full.exe");
        try {
            FileSizeLimit limit(playerImage.size() + setupImage.size() + 64 * 1024);
            buildOutput(request(out, type), progress);
            ADD_FAILURE() << "the build succeeded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().startsWith("Cannot write file ")) << e.what();
            EXPECT_TRUE(e.text().contains("File too large")) << e.what();
            if (type == OutputType::ScreenSaver) {
                EXPECT_TRUE(e.text().contains(out)) << e.what();
            }
        }
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
        EXPECT_TRUE(QDir(workingFolder()).entryList({"*.scr"}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(dirs.path("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // With room again the same build succeeds.
    buildOutput(request(dirs.path("out/full.scr")), progress);
    EXPECT_TRUE(QFileInfo::exists(dirs.path("out/full.scr")));
}

TEST_F(BuildRoutineTest, AnOutputThatCannotBeRemovedStopsTheBuildAndStaysAsItWas)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    for (OutputType type : {OutputType::ScreenSaver, OutputType::SelfInstaller}) {
        // A folder with something in it stands where the output goes.
        const QString out =
            dirs.path(type == OutputType::ScreenSaver ? "out/taken.scr" : "out/taken.exe");
        const QString inside =
            dirs.writeFile((type == OutputType::ScreenSaver ? "out/taken.scr" : "out/taken.exe") +
                               QStringLiteral("/keep.txt"),
                           "kept");
        try {
            buildOutput(request(out, type), progress);
            ADD_FAILURE() << "the build succeeded";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), "Cannot delete file " + out + ": it is in use or write-protected.");
        }
        EXPECT_EQ(readFile(inside), "kept");
        EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
        EXPECT_TRUE(QDir(workingFolder()).entryList({"*.scr"}, QDir::Files).isEmpty());
    }
}

TEST_F(BuildRoutineTest, TwoBuildsOfOneProjectAtOnceEachMakeTheirOwnWholeOutput)
{
    addScene(0, media("p0.jpg", QByteArray(200 * 1024, 'a')));
    addScene(1, media("p1.jpg", QByteArray(300 * 1024, 'b')));
    const QByteArray alone = build(dirs.path("out/alone.scr"));
    const QString outputs[] = {dirs.path("out/one.scr"), dirs.path("out/two.exe")};
    std::vector<std::thread> builds;
    std::vector<QString> errors(2);
    for (int i = 0; i < 2; ++i) {
        builds.emplace_back([&, i] {
            RecordingProgress own;
            try {
                buildOutput(request(outputs[i],
                                    i == 0 ? OutputType::ScreenSaver : OutputType::SelfInstaller),
                            own);
            } catch (const Error& e) {
                errors[std::size_t(i)] = e.text();
            }
        });
    }
    for (std::thread& t : builds)
        t.join();
    EXPECT_EQ(errors[0], QString());
    EXPECT_EQ(errors[1], QString());
    // Each output holds the whole project: the same pieces as a build alone.
    const QByteArray one = readFile(outputs[0]);
    EXPECT_EQ(one.size(), alone.size());
    EXPECT_EQ(one.left(one.size() - 8 - embeddedIni(one).size()),
              alone.left(alone.size() - 8 - embeddedIni(alone).size()));
    SelfInstallerLayout layout = readSelfInstaller(outputs[1]);
    placeScreenSaver(layout, outputs[1],
                     iniOf(layout.iniText).readString(section::Setup, key::ScreenSaverSize));
    BuiltScreenSaver inner(outputs[1], layout.screenSaverOffset, layout.screenSaverSize);
    const std::vector<EmbeddedPiece> pieces = inner.reader().pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(QByteArray::fromStdString(inner.reader().bytes(pieces[0].role, pieces[0].index)),
              real(QByteArray(300 * 1024, 'b')));
    EXPECT_EQ(QByteArray::fromStdString(inner.reader().bytes(pieces[1].role, pieces[1].index)),
              real(QByteArray(200 * 1024, 'a')));
    EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
    EXPECT_TRUE(
        QDir(workingFolder()).entryList({"setupscreensaverIni.ini*"}, QDir::Files).isEmpty());
}

TEST_F(BuildRoutineTest, AFileThatGoesAwayDuringTheBuildStopsItWithItsName)
{
    // Scene 1's picture is copied first; while it is, another file of the project goes away.
    const QString picture0 = media("p0.jpg", "<scene0>");
    const QString sound0 = media("s0.wav", "<sound0>");
    const QString music = media("m.mp3", "<music>");
    addScene(0, picture0, sound0);
    addScene(1, media("p1.jpg", "<scene1>"));
    project().writeInteger(section::Music, key::MusicCount, 1);
    project().writeString(section::Musics, musicKey(1), music);

    struct RemovingProgress : RecordingProgress {
        QString victim;
        void appending(PieceRole role, int index, const QString& path) override
        {
            RecordingProgress::appending(role, index, path);
            if (!victim.isEmpty()) {
                QFile::rename(victim, victim + ".gone");
                victim.clear();
            }
        }
    };
    for (const QString& victim : {picture0, sound0, music}) {
        for (OutputType type : {OutputType::ScreenSaver, OutputType::SelfInstaller}) {
            const QString out =
                dirs.path(type == OutputType::ScreenSaver ? "out/gone.scr" : "out/gone.exe");
            RemovingProgress removing;
            removing.victim = victim;
            try {
                buildOutput(request(out, type), removing);
                ADD_FAILURE() << victim.toStdString() << ": the build succeeded";
            } catch (const Error& e) {
                EXPECT_TRUE(e.text().startsWith("Cannot open file " + victim)) << e.what();
            }
            EXPECT_TRUE(QDir(dirs.path("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
            EXPECT_TRUE(
                QDir(workingFolder()).entryList({"*.scr", "*.ini.*"}, QDir::Files).isEmpty());
            QFile::rename(victim + ".gone", victim);
        }
    }
}

TEST_F(BuildRoutineTest, MissingOrDamagedStubFailsAndLeavesNothing)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    const QString out = dirs.path("out/x.scr");
    QFile::remove(dirs.path("program/SS.dat"));
    EXPECT_THROW(buildOutput(request(out), progress), Error);
    EXPECT_FALSE(QFileInfo::exists(out));
    dirs.writeFile("program/SS.dat", QByteArray("\x10\x00\x00\x00garbage", 11));
    EXPECT_THROW(buildOutput(request(out), progress), Error);
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
}

TEST_F(BuildRoutineTest, FileTooLargeForTheSizeFieldsIsRefusedBeforeAnythingIsWritten)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    // A sparse file of 2 GiB takes no room on the disk.
    const QString huge = dirs.path("media/huge.mp3");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1) << 31));
    }
    project().writeInteger(section::Music, key::MusicCount, 1);
    project().writeString(section::Musics, musicKey(1), huge);
    const QString out = dirs.writeFile("out/big.scr", "the previous build");
    try {
        buildOutput(request(out), progress);
        ADD_FAILURE() << "the build succeeded";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(huge)) << e.what();
        EXPECT_TRUE(e.text().contains("2147483648 bytes")) << e.what();
    }
    EXPECT_EQ(readFile(out), QByteArray("the previous build"));
    EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
    EXPECT_TRUE(progress.positions.empty());
}

TEST_F(BuildRoutineTest, SceneWithoutPictureIsRefusedBeforeAnythingIsWritten)
{
    addScene(0, media("p0.jpg", "<scene0>"));
    addScene(1, QString());
    const QString out = dirs.writeFile("out/keep.scr", "the previous build");
    try {
        buildOutput(request(out), progress);
        ADD_FAILURE() << "the build succeeded";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Cannot build the screen saver: scene 2 has no picture file.");
    }
    EXPECT_EQ(readFile(out), QByteArray("the previous build"));
    EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
}

// An output that is one of its own inputs is refused before the input is deleted, also when
// the project names it through a link.
TEST_F(BuildRoutineTest, OutputNamingOneOfItsOwnFilesIsRefusedAndTheFileKept)
{
    // Real media under names the build could be asked to write.
    const QByteArray pictureBytes = realMedia("p0.bmp", "<scene0>");
    const QByteArray musicBytes = realMedia("tune.mp3", "<music>");
    const QByteArray soundBytes = realMedia("bell.wav", "<bell>");
    const QString picture = rawMedia("p0.scr", pictureBytes);
    const QString music = rawMedia("tune.exe", musicBytes);
    const QString sound = rawMedia("bell.scr", soundBytes);
    const QString link = dirs.path("media/bell-link.wav");
    ASSERT_TRUE(QFile::link(sound, link));
    addScene(0, picture, link);
    project().writeInteger(section::Music, key::MusicCount, 1);
    project().writeString(section::Musics, musicKey(1), music);
    struct Case {
        QString output;
        OutputType type;
        QString says;
    };
    const QString uses = QStringLiteral(": the project uses this file as its ");
    const Case cases[] = {
        {picture, OutputType::ScreenSaver, picture + uses + "picture of scene 1."},
        {sound, OutputType::ScreenSaver, sound + uses + "sound of scene 1."},
        {music, OutputType::SelfInstaller, music + uses + "music 1."},
    };
    for (const Case& c : cases) {
        try {
            buildOutput(request(c.output, c.type), progress);
            ADD_FAILURE() << "the build succeeded: " << c.output.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().startsWith("Cannot build " + c.says)) << e.what();
        }
        EXPECT_EQ(readFile(picture), pictureBytes);
        EXPECT_EQ(readFile(music), musicBytes);
        EXPECT_EQ(readFile(sound), soundBytes);
        EXPECT_FALSE(QFileInfo::exists(setupIniFile()));
    }
    EXPECT_TRUE(progress.positions.empty());

    // A link chosen as the output is itself replaced; the picture it points to stays.
    const QString outLink = dirs.path("out/show.scr");
    QDir().mkpath(dirs.path("out"));
    ASSERT_TRUE(QFile::link(picture, outLink));
    EXPECT_EQ(buildOutput(request(outLink), progress), outLink);
    EXPECT_EQ(readFile(picture), pictureBytes);
    EXPECT_EQ(readFile(outLink).mid(playerImage.size(), soundBytes.size() + pictureBytes.size()),
              soundBytes + pictureBytes);
    EXPECT_FALSE(QFileInfo(outLink).isSymLink());

    // So is a link that points nowhere: nothing is written where it pointed.
    const QString nowhere = dirs.path("out/nowhere.scr");
    const QString dangling = dirs.path("out/dangling.scr");
    ASSERT_TRUE(QFile::link(nowhere, dangling));
    EXPECT_EQ(buildOutput(request(dangling), progress), dangling);
    EXPECT_FALSE(QFileInfo(dangling).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST(ContainerLayoutTest, ExtensionAsWrittenInThePath)
{
    const std::pair<const char*, const char*> cases[] = {{"/p/PHOTO.JPG", ".JPG"},
                                                         {"/p/a.jpeg", ".jpeg"},
                                                         {"/p/archive.tar.gz", ".gz"},
                                                         {"/p/noext", ""},
                                                         {"/p.d/noext", ""},
                                                         {"/p/trailing.", "."},
                                                         {"", ""},
                                                         {"/p/.hidden", ".hidden"}};
    for (const auto& c : cases)
        EXPECT_EQ(fileExtension(c.first), QString(c.second)) << c.first;
    EXPECT_EQ(changeFileExtension("/o/My Show.scr", ".exe"), "/o/My Show.exe");
    EXPECT_EQ(changeFileExtension("/o.d/demo", ".exe"), "/o.d/demo.exe");
}

} // namespace
} // namespace gf::test

namespace gf::test
{
namespace
{

// A project may name any file its user can read as one of its media files; the build embeds a
// picture only when it decodes, and a sound or music file only when it holds a sound.
using namespace gf::ini;

class MediaContentTest : public BuildFixture
{
protected:
    static QByteArray bitmapBytes(const char* format)
    {
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, format);
        return bytes;
    }
    // The project's media keys for `role`, naming `path`; the other roles are cleared.
    void name(PieceRole role, const QString& path)
    {
        IniStore p = project();
        p.writeString(section::Pictures, sceneKey(0, SceneKey::Path),
                      role == PieceRole::ScenePicture ? path
                                                      : rawMedia("scene0.bmp", bitmapBytes("BMP")));
        p.writeString(section::Pictures, sceneKey(0, SceneKey::Sound),
                      role == PieceRole::SceneSound ? path : QString());
        p.writeString(section::Pictures, sceneKey(1, SceneKey::Path),
                      rawMedia("scene1.bmp", bitmapBytes("BMP")));
        p.writeInteger(section::Picture, key::ImageCount, 2);
        p.writeInteger(section::Music, key::MusicCount, role == PieceRole::Music ? 1 : 0);
        p.writeString(section::Musics, musicKey(1), role == PieceRole::Music ? path : QString());
        p.writeString(section::Splash, key::SplashScreenImage,
                      role == PieceRole::Splash ? path : QString());
        p.writeInteger(section::Background, key::BackgroundMod,
                       role == PieceRole::Background ? 2 : 1);
        p.writeString(section::Background, key::BackgroundImage,
                      role == PieceRole::Background ? path : QString());
        p.writeString(section::CustomizeSettingDlg, key::BannerFile,
                      role == PieceRole::Banner ? path : QString());
        p.writeString(section::CustomizePreviewDlg, key::PreviewImage,
                      role == PieceRole::PreviewPicture ? path : QString());
    }
};

TEST_F(MediaContentTest, EachRoleEmbedsOnlyWhatItsContentIs)
{
    const QByteArray key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n";
    const QByteArray wave = QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(24, '\1');
    const QByteArray midi = QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14);
    const QByteArray id3 = QByteArray("ID3\x04\0\0\0\0\0\x10", 10) + QByteArray(16, '\0');
    const QByteArray mpeg = QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(28, '\0');
    const QByteArray ogg = QByteArray("OggS\0\x02", 6) + QByteArray(26, '\0');
    const QByteArray flac = QByteArray("fLaC\0\0\0\x22", 8) + QByteArray(34, '\0');
    const QByteArray avi = QByteArray("RIFF\x24\0\0\0AVI LIST", 16) + QByteArray(16, '\0');
    const QByteArray aac = QByteArray("\xFF\xF1\x50\x80", 4) + QByteArray(28, '\0');
    const struct Case {
        PieceRole role;
        const char* name; // the file's name: pictures decode by its extension
        QByteArray bytes;
        bool embedded;
        const char* what; // how the refusal names the role
    } cases[] = {
        {PieceRole::ScenePicture, "p.bmp", bitmapBytes("BMP"), true, ""},
        {PieceRole::ScenePicture, "id_rsa.bmp", key, false, "picture of scene 1"},
        {PieceRole::ScenePicture, "p.bmp", bitmapBytes("PNG"), false, "picture of scene 1"},
        {PieceRole::ScenePicture, "p.jpg", bitmapBytes("BMP"), false, "picture of scene 1"},
        {PieceRole::SceneSound, "s.wav", wave, true, ""},
        {PieceRole::SceneSound, "s.bin", midi, true, ""},
        {PieceRole::SceneSound, "id_rsa", key, false, "sound of scene 1"},
        {PieceRole::SceneSound, "s.wav", key, false, "sound of scene 1"},
        {PieceRole::SceneSound, "s.wav", avi, false, "sound of scene 1"},
        {PieceRole::SceneSound, "s.wav", bitmapBytes("BMP"), false, "sound of scene 1"},
        {PieceRole::Music, "m.mp3", id3, true, ""},
        {PieceRole::Music, "m.mp3", mpeg, true, ""},
        {PieceRole::Music, "m.ogg", ogg, true, ""},
        {PieceRole::Music, "m.flac", flac, true, ""},
        {PieceRole::Music, "m.mid", midi, true, ""},
        {PieceRole::Music, "m.mp3", key, false, "music 1"},
        {PieceRole::Music, "m.aac", aac, false, "music 1"},
        {PieceRole::Music, "m.mp3", QByteArray("ID", 2), false, "music 1"},
        {PieceRole::Splash, "s.bmp", bitmapBytes("BMP"), true, ""},
        {PieceRole::Splash, "s.bmp", key, false, "splash"},
        {PieceRole::Background, "b.bmp", bitmapBytes("BMP"), true, ""},
        {PieceRole::Background, "b.bmp", key, false, "background"},
        {PieceRole::Banner, "b.bmp", bitmapBytes("BMP"), true, ""},
        {PieceRole::Banner, "b.gif", key, false, "banner"},
        {PieceRole::PreviewPicture, "v.bmp", bitmapBytes("BMP"), true, ""},
        {PieceRole::PreviewPicture, "v.jpg", key, false, "preview picture"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = rawMedia(QStringLiteral("case%1/%2").arg(++n).arg(c.name), c.bytes);
        const std::string label = pieceLabelText(c.role, 0) + " " + c.name;
        name(c.role, path);
        const QString output = dirs.path(QStringLiteral("out/media%1.scr").arg(n));
        BuildRequest r = request(output);
        if (c.embedded) {
            EXPECT_NO_THROW(buildOutput(r, progress)) << label;
            EXPECT_TRUE(readFile(output).contains(c.bytes)) << label;
            continue;
        }
        try {
            buildOutput(r, progress);
            ADD_FAILURE() << label << ": built";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().startsWith(
                QStringLiteral("Cannot build the screen saver: the %1, %2, is not a ")
                    .arg(QString::fromLatin1(c.what), path)))
                << label << ": " << e.what();
        }
        EXPECT_FALSE(QFileInfo::exists(output)) << label;
        EXPECT_FALSE(QFileInfo::exists(setupIniFile())) << label;
    }
}

// The players decode JPEG, GIF, bitmaps and PNG: a WebP or TIFF picture is embedded as a JPEG of
// quality 92, or as a PNG when it has transparent pixels, and the embedded piece reads back as
// that type; JPEG and PNG go in as they are.
TEST_F(MediaContentTest, PicturesThePlayersCannotDecodeAreEmbeddedConverted)
{
    QImage opaque(40, 30, QImage::Format_RGB32);
    opaque.fill(QColor(200, 40, 40));
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            clear.setPixel(x, y, qRgb(40, 60, 220));
    const auto encoded = [](const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format, 100));
        return bytes;
    };
    const struct Case {
        const char* name;
        QByteArray bytes;
        const char* type;       // as embedded
        QByteArray signature;   // the embedded piece starts with
        const char* conversion; // what the progress was told, or nothing
    } cases[] = {
        {"photo.webp", encoded(opaque, "webp"), ".jpg", "\xff\xd8\xff", "JPEG"},
        {"clear.webp", encoded(clear, "webp"), ".png", "\x89PNG", "PNG"},
        {"scan.TIF", encoded(opaque, "tiff"), ".jpg", "\xff\xd8\xff", "JPEG"},
        {"clear.tiff", encoded(clear, "tiff"), ".png", "\x89PNG", "PNG"},
        {"photo.png", encoded(opaque, "png"), ".png", "\x89PNG", nullptr},
        {"photo.jpg", encoded(opaque, "jpg"), ".jpg", "\xff\xd8\xff", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = rawMedia(QString::fromUtf8(c.name), c.bytes);
        name(PieceRole::ScenePicture, path);
        struct ConversionProgress : RecordingProgress {
            QStringList told;
            void converting(PieceRole role, int index, const QString& from,
                            const QString& format) override
            {
                told << QStringLiteral("%1 %2 %3 %4").arg(int(role)).arg(index).arg(from, format);
            }
        } recording;
        BuildRequest r = request(dirs.path("out/converted.scr"));
        const QString out = buildOutput(r, recording);

        BuiltScreenSaver saver(out);
        ScreenSaverReader& reader = saver.reader();
        EXPECT_EQ(QString::fromStdString(reader.ini().readString("Pictures", "File0Type")), c.type);
        bool found = false;
        for (const EmbeddedPiece& piece : reader.pieces()) {
            if (piece.role != PieceRole::ScenePicture || piece.index != 0)
                continue;
            found = true;
            EXPECT_EQ(QString::fromStdString(piece.type), c.type);
            const QByteArray bytes =
                QByteArray::fromStdString(reader.bytes(piece.role, piece.index));
            EXPECT_TRUE(bytes.startsWith(c.signature));
            // The copy shows the picture: its size, its colours, its transparency.
            const QImage shown = QImage::fromData(bytes);
            ASSERT_EQ(shown.size(), QSize(40, 30));
            EXPECT_NEAR(qRed(shown.pixel(30, 15)), QString(c.name).contains("clear") ? 40 : 200, 8);
            EXPECT_EQ(qAlpha(shown.pixel(5, 15)), QString(c.name).contains("clear") ? 0 : 255);
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(recording.told, c.conversion ? QStringList{QStringLiteral("%1 0 %2 %3")
                                                                 .arg(int(PieceRole::ScenePicture))
                                                                 .arg(path, c.conversion)}
                                               : QStringList{});
        // The converted copy is gone once it is embedded.
        EXPECT_TRUE(QDir(workingFolder()).entryList({"glimmerfold-picture-*"}).isEmpty());
    }
}

// A whole JPEG of 64 x 48 pixels of smooth colours.
QByteArray smallJpeg()
{
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 255));
    QByteArray whole;
    QBuffer buffer(&whole);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "jpg", 90);
    return whole;
}

// A JPEG cut short decodes, grey where its data is missing: the build embeds it and says that
// it is damaged. A whole JPEG, also one with data after its end, gives no warning.
TEST_F(MediaContentTest, ADamagedJpegIsBuiltWithAWarning)
{
    const QByteArray whole = smallJpeg();
    ASSERT_FALSE(whole.isEmpty());
    const struct Case {
        const char* name;
        QByteArray bytes;
        bool warned;
    } cases[] = {
        {"whole.jpg", whole, false},
        {"trailer.jpg", whole + QByteArray("camera data after the end"), false},
        {"half.jpg", whole.left(whole.size() / 2), true},
        {"endless.jpg", whole.left(whole.size() - 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = rawMedia(QString::fromUtf8(c.name), c.bytes);
        name(PieceRole::ScenePicture, path);
        RecordingProgress recording;
        BuildRequest r = request(dirs.path("out/damaged.scr"));
        const QString out = buildOutput(r, recording);
        EXPECT_TRUE(readFile(out).contains(c.bytes));
        const QStringList expected =
            c.warned ? QStringList{QStringLiteral("The picture of scene 1, %1, is damaged: its "
                                                  "file ends before the picture does. The screen "
                                                  "saver shows the part it holds and grey below.")
                                       .arg(path)}
                     : QStringList{};
        EXPECT_EQ(recording.warnings, expected);
    }
}

// The files are checked together, and what is found is told in the order people count the
// scenes: the warnings of the scenes before the first refusal, then that refusal, and nothing is
// written.
TEST_F(MediaContentTest, FindingsAreToldInTheScenesOrder)
{
    const QByteArray whole = smallJpeg();
    ASSERT_FALSE(whole.isEmpty());
    const QString cutOne = rawMedia("cut1.jpg", whole.left(whole.size() - 2));
    const QString cutTwo = rawMedia("cut2.jpg", whole.left(whole.size() * 3 / 4));
    const QString notOne = rawMedia("text1.jpg", "no picture here");
    const QString cutLater = rawMedia("cut3.jpg", whole.left(whole.size() - 3));
    const QString notTwo = rawMedia("text2.jpg", "nor here");
    const QStringList pictures{cutOne, rawMedia("fine.jpg", whole), cutTwo, notOne, cutLater,
                               notTwo};
    for (int n = 0; n < int(pictures.size()); ++n)
        addScene(n, pictures[n]);
    RecordingProgress recording;
    const QString out = dirs.path("out/order.scr");
    try {
        buildOutput(request(out), recording);
        FAIL() << "a file that is no picture was built";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot build the screen saver: the "
                                                       "picture of scene 4, %1, is not a picture")
                                            .arg(notOne)))
            << e.text().toStdString();
    }
    const auto damaged = [](int scene, const QString& path) {
        return QStringLiteral("The picture of scene %1, %2, is damaged: its file ends before the "
                              "picture does. The screen saver shows the part it holds and grey "
                              "below.")
            .arg(scene)
            .arg(path);
    };
    EXPECT_EQ(recording.warnings, (QStringList{damaged(1, cutOne), damaged(3, cutTwo)}));
    EXPECT_FALSE(QFileInfo::exists(out));
}

// A picture the players cannot decode that several scenes show is converted once; each scene
// still has its own piece, as the layout of a screen saver gives every scene one.
TEST_F(MediaContentTest, APictureOfSeveralScenesIsConvertedOnce)
{
    QImage opaque(40, 30, QImage::Format_RGB32);
    opaque.fill(QColor(200, 40, 40));
    QByteArray webp;
    QBuffer buffer(&webp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(opaque.save(&buffer, "webp", 90));
    const QString path = rawMedia("shared.webp", webp);
    addScene(0, path);
    addScene(1, rawMedia("other.bmp", bitmapBytes("BMP")));
    addScene(2, path, QString(), 3);
    struct ConversionProgress : RecordingProgress {
        QStringList told;
        void converting(PieceRole, int index, const QString&, const QString&) override
        {
            told << QString::number(index);
        }
    } recording;
    BuildRequest r = request(dirs.path("out/shared.scr"));
    const QString out = buildOutput(r, recording);
    EXPECT_EQ(recording.told, QStringList{"0"});
    BuiltScreenSaver saver(out);
    const QByteArray first =
        QByteArray::fromStdString(saver.reader().bytes(PieceRole::ScenePicture, 0));
    const QByteArray third =
        QByteArray::fromStdString(saver.reader().bytes(PieceRole::ScenePicture, 2));
    EXPECT_TRUE(first.startsWith("\xff\xd8\xff"));
    EXPECT_EQ(first, third);
    EXPECT_TRUE(QDir(workingFolder()).entryList({"glimmerfold-picture-*"}).isEmpty());
}

} // namespace
} // namespace gf::test
