// Reading a screen saver from its end: every length is checked before it is used.
#include "engine/embeddedfonts.h"
#include "engine/error.h"
#include "engine/show.h"
#include "output/builtscreensaver.h"
#include "output/containerlayout.h"
#include "output/outputfile.h"
#include "picshow/captionfontfiles.h"
#include "platform/error.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "tests/codecs/picturefixtures.h"
#include "tests/output/buildfixture.h"

#include <QFileInfo>
#include <QSet>

namespace gf::test
{
namespace
{

using namespace gf::ini;

// Tests that a built screen saver is read back from its end. The last four bytes hold a trailer: 0
// for a bare player, 1 when a project follows. The four bytes before that give the INI's length,
// and the INI sits just before them. The embedded pieces fill the space between the player image
// and the INI, sized by the INI's keys. BuildFixture writes projects and builds them.
// BuiltScreenSaver opens the result, either whole or as a stretch of a larger file, and its reader
// exposes pieces, bytes, INI and container bounds. Any damaged input must throw an Error naming
// the path and the bound that failed.
class BuiltScreenSaverTest : public BuildFixture
{
protected:
    // Two scenes, one with a sound, and a music entry.
    QByteArray buildSample()
    {
        // Scene 0 carries a picture and a sound and scene 1 only a picture, so with the single
        // music entry the sample holds four pieces.
        addScene(0, media("p0.jpg", "<scene0>"), media("s0.wav", "<snd0>"));
        addScene(1, media("p1.GIF", "<scene-one>"));
        project().writeInteger(section::Music, key::MusicCount, 1);
        project().writeString(section::Musics, musicKey(1), media("m.mp3", "<mu>"));
        return build(dirs.path("out/sample.scr"));
    }
};

TEST_F(BuiltScreenSaverTest, FindsEveryPieceWhereTheBuildPutIt)
{
    // The returned bytes are the built file, used below to slice out what each piece should
    // contain.
    const QByteArray scr = buildSample();
    const QString path = dirs.path("out/sample.scr");
    BuiltScreenSaver saver(path);
    ScreenSaverReader& r = saver.reader();
    // A trailer of 1 means a project follows the player, so the reader reports it as embedded.
    ASSERT_TRUE(r.embedded());
    EXPECT_EQ(QByteArray::fromStdString(r.iniText()), embeddedIni(scr));
    const std::vector<EmbeddedPiece> pieces = r.pieces();
    ASSERT_EQ(pieces.size(), 4u);
    // S is the player image's length, which is where the first piece must begin.
    const qint64 S = playerImage.size();
    struct Expect {
        PieceRole role;
        int index;
        const char* type;
        qint64 offset;
        qint64 size;
    };
    // Each size is taken from real() of the media content, not from the short markers themselves.
    const qint64 p1 = real("<scene-one>").size(), s0 = real("<snd0>").size(),
                 p0 = real("<scene0>").size(), m1 = real("<mu>").size();
    // Pieces follow the player back to back: scene one's picture, then scene zero's sound, then
    // scene zero's picture, then music 1. For example, the sound begins at S + p1 and the music at
    // S + p1 + s0 + p0.
    const Expect expected[] = {{PieceRole::ScenePicture, 1, ".GIF", S, p1},
                               {PieceRole::SceneSound, 0, ".wav", S + p1, s0},
                               {PieceRole::ScenePicture, 0, ".jpg", S + p1 + s0, p0},
                               {PieceRole::Music, 1, ".mp3", S + p1 + s0 + p0, m1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pieces[i].role, expected[i].role) << i;
        EXPECT_EQ(pieces[i].index, expected[i].index) << i;
        EXPECT_EQ(pieces[i].type, expected[i].type) << i;
        EXPECT_EQ(pieces[i].offset, expected[i].offset) << i;
        EXPECT_EQ(pieces[i].size, expected[i].size) << i;
        // bytes() must return exactly the slice of the whole file that the piece's offset and size
        // describe.
        EXPECT_EQ(QByteArray::fromStdString(r.bytes(pieces[i].role, pieces[i].index)),
                  scr.mid(pieces[i].offset, pieces[i].size));
    }
    // With the pieces packed from S onward, what lies before the first piece is the player,
    // exactly S bytes long.
    EXPECT_EQ(r.container().playerLength(pieces), S);
}

// Every kind of piece, several music entries with an empty one among them: read back from the
// end, each piece holds exactly the bytes of the file it came from.
TEST_F(BuiltScreenSaverTest, EveryKindOfPieceReadsBackAsItsOwnFile)
{
    // The sound's marker ends in an extra character so that its size differs from the picture's.
    addScene(0, media("p0.jpg", "<scene 0>"), media("s0.wav", "<sound 0>!"));
    addScene(1, media("p1.jpg", "<scene one>"));
    IniStore p = project();
    p.writeString(section::Splash, key::SplashScreenImage, media("sp.gif", "<splash>"));
    p.writeInteger(section::Background, key::BackgroundMod, 2);
    p.writeString(section::Background, key::BackgroundImage, media("bg.bmp", "<bg>"));
    p.writeInteger(section::Music, key::MusicCount, 4);
    p.writeString(section::Musics, musicKey(1), media("m1.mp3", "<m1>"));
    p.writeString(section::Musics, musicKey(2), media("m2.mp3", "<music 2>"));
    // Music entry 3 is left empty, so it yields no piece and the expected list below skips it.
    p.writeString(section::Musics, musicKey(3), QString());
    p.writeString(section::Musics, musicKey(4), media("m4.MID", "<music four>"));
    // The readme is picked up from the program folder as 1.txt and carried as the Readme piece.
    dirs.writeFile("program/1.txt", "<read me>");
    p.writeString(section::CustomizeSettingDlg, key::BannerFile, media("b.jpg", "<banner!>"));
    p.writeString(section::CustomizePreviewDlg, key::PreviewImage, media("pv.bmp", "<pv>"));
    const QByteArray scr = build(dirs.path("out/every.scr"));

    BuiltScreenSaver saver(dirs.path("out/every.scr"));
    ScreenSaverReader& r = saver.reader();
    const std::vector<EmbeddedPiece> pieces = r.pieces();
    struct Expect {
        PieceRole role;
        int index;
        QByteArray bytes;
    };
    // The order shown here is the one the build lays down: scenes from the last down, splash,
    // background, music from the last down, readme, banner, preview. Each piece must hold exactly
    // its own file's bytes.
    const Expect expected[] = {
        {PieceRole::ScenePicture, 1, "<scene one>"}, {PieceRole::SceneSound, 0, "<sound 0>!"},
        {PieceRole::ScenePicture, 0, "<scene 0>"},   {PieceRole::Splash, 0, "<splash>"},
        {PieceRole::Background, 0, "<bg>"},          {PieceRole::Music, 4, "<music four>"},
        {PieceRole::Music, 2, "<music 2>"},          {PieceRole::Music, 1, "<m1>"},
        {PieceRole::Readme, 0, "<read me>"},         {PieceRole::Banner, 0, "<banner!>"},
        {PieceRole::PreviewPicture, 0, "<pv>"},
    };
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].role, expected[i].role) << i;
        EXPECT_EQ(pieces[i].index, expected[i].index) << i;
        EXPECT_EQ(scr.mid(pieces[i].offset, pieces[i].size), real(expected[i].bytes)) << i;
    }
    // Even with every kind of piece present, the space before the first piece is still exactly the
    // player image.
    EXPECT_EQ(r.container().playerLength(pieces), playerImage.size());
}

// The captions' fonts, once per family and style that a shown caption uses, lie last before the
// INI, each the file this desktop resolves it to, with what it stands for recorded.
TEST_F(BuiltScreenSaverTest, CaptionFontsAreCarriedOncePerFamilyAndStyle)
{
    struct Row {
        const char* caption;
        const char* family;
        bool bold;
        bool shown;
    };
    // Harbour and Quay share regular Arial, so one font covers both, while Dusk adds Arial bold.
    // The empty and hidden captions bring no fonts, which leaves three fonts in all.
    const Row rows[] = {
        {"Harbour", "Arial", false, true},
        {"Quay", "Arial", false, true},              // the same font again
        {"Dusk", "Arial", true, true},               // its bold face
        {"", "Courier New", false, true},            // no text: no caption
        {"Hidden", "Times New Roman", false, false}, // not shown
        {"Serif", "DejaVu Serif", false, true},
    };
    IniStore p = project();
    for (int n = 0; n < int(std::size(rows)); ++n) {
        addScene(n, media(QStringLiteral("p%1.jpg").arg(n), "<p>" + QByteArray::number(n)));
        p.writeString(section::Pictures, sceneKey(n, SceneKey::Caption), rows[n].caption);
        p.writeString(section::Pictures, sceneKey(n, SceneKey::CaptionFontName), rows[n].family);
        p.writeBool(section::Pictures, sceneKey(n, SceneKey::FfsBold), rows[n].bold);
        p.writeBool(section::Pictures, sceneKey(n, SceneKey::ShowCaption), rows[n].shown);
    }
    const QByteArray scr = build(dirs.path("out/fonts.scr"));
    // Every font used must resolve on this desktop, so the build must report no warnings.
    EXPECT_TRUE(progress.warnings.isEmpty()) << progress.warnings.join('\n').toStdString();

    BuiltScreenSaver saver(dirs.path("out/fonts.scr"));
    ScreenSaverReader& r = saver.reader();
    const std::vector<EmbeddedPiece>& pieces = r.pieces();
    struct Expect {
        const char* family;
        bool bold;
    };
    // The fonts are listed in the order their captions first appear.
    const Expect expected[] = {{"Arial", false}, {"Arial", true}, {"DejaVu Serif", false}};
    ASSERT_GE(pieces.size(), std::size(expected));
    // The fonts are the last pieces, so the first of them sits three places before the end.
    const std::size_t first = pieces.size() - std::size(expected);
    const std::vector<EmbeddedFont> fonts = embeddedCaptionFonts(r);
    ASSERT_EQ(fonts.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const EmbeddedPiece& piece = pieces[first + i];
        EXPECT_EQ(piece.role, PieceRole::Font) << i;
        // Font pieces are numbered from 1, in the same order as the fonts section's keys.
        EXPECT_EQ(piece.index, int(i) + 1);
        // The expected bytes are those of whatever file this desktop resolves the family and
        // boldness to. An empty path would make the comparison meaningless, hence the assert
        // below.
        const CaptionFontFile file =
            captionFontFile(QLatin1String(expected[i].family), expected[i].bold, false);
        ASSERT_FALSE(file.file.isEmpty()) << expected[i].family;
        EXPECT_EQ(scr.mid(piece.offset, piece.size), readFile(file.file)) << i;
        // The piece's type is the resolved file's suffix with a leading dot.
        EXPECT_EQ(piece.type, QFileInfo(file.file).suffix().prepend('.').toStdString());
        EXPECT_EQ(fonts[i].family, expected[i].family);
        EXPECT_EQ(fonts[i].bold, expected[i].bold);
        EXPECT_FALSE(fonts[i].italic);
        // The fonts section records, under the same number as the piece, the face the file stands
        // for.
        EXPECT_EQ(QString::fromStdString(
                      r.ini().readString(kFontsSection, fontKeyName(int(i) + 1, FontKey::Face))),
                  file.face);
    }
    // Fonts come after everything else, so that the rest lies where it always did.
    EXPECT_EQ(pieces[first - 1].role, PieceRole::ScenePicture);
    // The piece just before the fonts is scene 0's picture, since scenes are laid down from the
    // last one backwards.
    EXPECT_EQ(pieces[first - 1].index, 0);
    // The last font ends exactly where the INI begins, so no gap is left.
    EXPECT_EQ(pieces.back().offset + pieces.back().size, r.container().iniOffset());
}

// The players show captions as the build wrote them: fields filled from each photo.
TEST_F(BuiltScreenSaverTest, CaptionFieldsAreFilledFromEachPhoto)
{
    const QLocale before;
    // The locale is fixed so that {date} formats as "14 July 2019". It is restored once the build
    // has written the captions.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QString harbour = rawMedia(
        "harbour.jpg", jpegWithFacts(tiffWithFacts("Harbour at dusk", "2019:07:14 18:30:00")));
    const QString plain =
        rawMedia("plain.jpg", jpegWithFacts(tiffWithFacts(QByteArray(), "2019:07:14 18:30:00")));
    addScene(0, harbour);
    addScene(1, plain);
    addScene(2, plain);
    IniStore p = project();
    const QString fields = QStringLiteral("{date} — {description}");
    p.writeString(section::Pictures, sceneKey(0, SceneKey::Caption), fields);
    p.writeString(section::Pictures, sceneKey(1, SceneKey::Caption), fields);
    p.writeString(section::Pictures, sceneKey(2, SceneKey::Caption),
                  QStringLiteral("{scene} of {count}: {filename}"));
    build(dirs.path("out/fields.scr"));
    QLocale::setDefault(before);

    BuiltScreenSaver saver(dirs.path("out/fields.scr"));
    // showSetup reads the captions from the embedded INI, so it shows them as the build filled
    // them in.
    const ShowSetup setup = saver.reader().showSetup();
    ASSERT_EQ(setup.scenes.size(), 3u);
    EXPECT_EQ(QString::fromStdString(setup.scenes[0].caption),
              QStringLiteral("14 July 2019 — Harbour at dusk"));
    // The missing description takes its " — " separator away with it, leaving only the date.
    EXPECT_EQ(QString::fromStdString(setup.scenes[1].caption), QStringLiteral("14 July 2019"));
    // Scene 2 is the third of three, and {filename} gives the name without its extension.
    EXPECT_EQ(QString::fromStdString(setup.scenes[2].caption), QStringLiteral("3 of 3: plain"));
    // The project itself keeps its fields.
    EXPECT_EQ(project().readString(section::Pictures, sceneKey(0, SceneKey::Caption)), fields);
}

TEST_F(BuiltScreenSaverTest, AScreenSaverWithoutCaptionsCarriesNoFonts)
{
    buildSample();
    BuiltScreenSaver saver(dirs.path("out/sample.scr"));
    // The sample sets no captions, so no Font pieces and no fonts section are written.
    EXPECT_TRUE(embeddedCaptionFonts(saver.reader()).empty());
    EXPECT_FALSE(saver.reader().ini().hasSection(kFontsSection));
}

TEST_F(BuiltScreenSaverTest, BarePlayerHasTrailerZeroAndNoPieces)
{
    // A bare player is the player image followed only by a trailer of 0, with no INI length before
    // it.
    const QString path = dirs.writeFile("out/bare.scr", playerImage + le32(0));
    BuiltScreenSaver saver(path);
    EXPECT_FALSE(saver.reader().embedded());
    EXPECT_EQ(saver.reader().trailer(), 0);
    EXPECT_TRUE(saver.reader().pieces().empty());
    // With no pieces, the whole image before the trailer counts as the player.
    EXPECT_EQ(saver.reader().container().playerLength({}), playerImage.size());
}

TEST_F(BuiltScreenSaverTest, DamagedFilesAreClearErrors)
{
    const QByteArray scr = buildSample();
    const QByteArray ini = embeddedIni(scr);
    // The INI ends eight bytes before the file's end, leaving room for its length and the trailer.
    const qsizetype iniAt = scr.size() - 8 - ini.size();
    // Keeps everything before the INI, swaps in new INI text, then appends that text's length and
    // a trailer of 1, so only the INI's content is damaged.
    auto withIni = [&](QByteArray text) {
        return scr.left(iniAt) + text + le32(qint32(text.size())) + le32(1);
    };
    const QByteArray size1 = "File1DiskSize=" + QByteArray::number(real("<scene-one>").size());
    const QByteArray size0 = "File0DiskSize=" + QByteArray::number(real("<scene0>").size());
    QByteArray bigSize = ini;
    // A size this large makes the pieces add up to more than lies before the INI.
    bigSize.replace(size1, "File1DiskSize=99999999");
    QByteArray negative = ini;
    negative.replace(size0, "File0DiskSize=-8");
    QByteArray words = ini;
    words.replace(size0, "File0DiskSize=eight");
    QByteArray manyScenes = ini;
    // Only the scene count is inflated, so the count itself must be refused before anything is
    // sized from it.
    manyScenes.replace("ImageCount=2", "ImageCount=2000000000");

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Each case cuts or alters one part that is read from the end: total length, trailer, INI
    // length, piece sizes, scene count. Each says carries a fragment expected in the message.
    const Case cases[] = {
        {"empty", QByteArray(), "only 0 bytes"},
        {"three bytes", QByteArray("abc"), "only 3 bytes"},
        {"truncated (trailer cut off)", scr.left(scr.size() - 3), "last four bytes hold"},
        {"unknown trailer", scr.left(scr.size() - 4) + le32(7), "hold 7"},
        {"INI longer than the file", scr.left(scr.size() - 8) + le32(1 << 30) + le32(1),
         "announces a project of 1073741824 bytes"},
        {"negative INI length", scr.left(scr.size() - 8) + le32(-1) + le32(1),
         "announces a project of -1 bytes"},
        {"only a trailer", le32(1), "ends before"},
        {"file sizes beyond the start", withIni(bigSize), "add up to more"},
        {"negative size", withIni(negative), "does not hold a length"},
        {"size in words", withIni(words), "does not hold a length"},
        {"absurd scene count", withIni(manyScenes), "ImageCount is 2000000000"},
    };
    for (const Case& c : cases) {
        const QString path = dirs.writeFile("out/damaged.scr", c.bytes);
        try {
            BuiltScreenSaver saver(path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            // Every message begins with the path and the same sentence, followed by the bound that
            // failed.
            EXPECT_TRUE(e.text().startsWith(path + " is not a screen saver made by Glimmerfold"))
                << c.name << ": " << e.what();
            EXPECT_TRUE(e.text().contains(c.says)) << c.name << ": " << e.what();
        }
    }
}

TEST_F(BuiltScreenSaverTest, ReadsAndCopiesStayInsideTheScreenSaver)
{
    buildSample();
    const QString path = dirs.path("out/sample.scr");
    BuiltScreenSaver saver(path);
    Container& r = saver.reader().container();
    // The read starts inside the file, but its four bytes would cross the end.
    EXPECT_THROW(r.read(fileSize(path) - 2, 4), EngineError);
    EXPECT_THROW(r.read(-1, 2), EngineError);
    // The copy is one byte longer than the file and must throw before anything is written.
    EXPECT_THROW(saver.copyOut(0, fileSize(path) + 1, dirs.path("out/copy")), Error);

    // A stretch of a larger file: reads before it are refused.
    const QByteArray wrapped = QByteArray("HEAD") + readFile(path) + QByteArray("TAIL");
    const QString outer = dirs.writeFile("out/wrapped.bin", wrapped);
    // This opens the stretch from byte 4 that stops before TAIL. Offsets stay in the outer file's
    // terms, so the screen saver begins at 4.
    BuiltScreenSaver inner(outer, 4, wrapped.size() - 8);
    EXPECT_TRUE(inner.reader().embedded());
    // Bytes 0 to 3 belong to HEAD, which lies before the screen saver's start, so the read is
    // refused.
    EXPECT_THROW(inner.reader().container().read(0, 4), EngineError);
    // A size of wrapped.size() starting at 4 reaches four bytes past the file's end.
    EXPECT_THROW(BuiltScreenSaver(outer, 4, wrapped.size()), Error);
}

TEST_F(BuiltScreenSaverTest, SelfInstallerLayoutIsCheckedFromTheEnd)
{
    const QString exe = dirs.path("out/i.exe");
    addScene(0, media("p0.jpg", "<scene0>"));
    // A self-installer is the setup image, then the screen saver, then the setup INI and its
    // length.
    buildOutput(request(exe, OutputType::SelfInstaller), progress);
    SelfInstallerLayout layout = readSelfInstaller(exe);
    const IniStore setup = iniOf(layout.iniText);
    // The screen saver's size comes from the setup INI as text, and placeScreenSaver checks that
    // text against the layout.
    placeScreenSaver(layout, exe, setup.readString(section::Setup, key::ScreenSaverSize));
    // The screen saver starts right after the setup image and ends exactly where the setup INI
    // begins.
    EXPECT_EQ(layout.screenSaverOffset, setupImage.size());
    EXPECT_EQ(layout.screenSaverOffset + layout.screenSaverSize, layout.iniOffset);
    BuiltScreenSaver scr(exe, layout.screenSaverOffset, layout.screenSaverSize);
    EXPECT_TRUE(scr.reader().embedded());

    // Each of these is refused: a size beyond the file, a negative size, and a size that is not a
    // number.
    EXPECT_THROW(placeScreenSaver(layout, exe, "999999999"), Error);
    EXPECT_THROW(placeScreenSaver(layout, exe, "-3"), Error);
    EXPECT_THROW(placeScreenSaver(layout, exe, "lots"), Error);
    const QByteArray bytes = readFile(exe);
    // Two bytes short, the final length field can no longer be read whole.
    dirs.writeFile("out/cut.exe", bytes.left(bytes.size() - 2));
    EXPECT_THROW(readSelfInstaller(dirs.path("out/cut.exe")), Error);
    // The final four bytes announce 1 << 30 bytes of INI, far more than the file holds.
    dirs.writeFile("out/long.exe", bytes.left(bytes.size() - 4) + le32(1 << 30));
    EXPECT_THROW(readSelfInstaller(dirs.path("out/long.exe")), Error);
}

TEST_F(BuiltScreenSaverTest, EachBoundHoldsToTheByteWithItsOwnMessage)
{
    const QByteArray scr = buildSample();
    const QByteArray ini = embeddedIni(scr);
    // Same layout as above: the INI ends right before its four-byte length and the trailer.
    const qsizetype iniAt = scr.size() - 8 - ini.size();
    auto withIni = [&](QByteArray text) {
        return scr.left(iniAt) + text + le32(qint32(text.size())) + le32(1);
    };
    // The pieces fill everything between the player and the INI; the piece next to the player
    // (scene one's picture) may grow by the player's length and not one byte more.
    const qint64 player = playerImage.size();
    QByteArray exact = ini, over = ini;
    const qint64 first = real("<scene-one>").size();
    const QByteArray size1 = "File1DiskSize=" + QByteArray::number(first);
    exact.replace(size1, "File1DiskSize=" + QByteArray::number(first + player));
    over.replace(size1, "File1DiskSize=" + QByteArray::number(first + player + 1));

    const QString fits = dirs.writeFile("out/fits.scr", withIni(exact));
    BuiltScreenSaver fitting(fits);
    // The first piece now starts at byte 0, so nothing is left for the player.
    EXPECT_EQ(fitting.reader().container().playerLength(fitting.reader().pieces()), 0);

    // beforeIni is every byte in front of the length field, which is the largest INI length that
    // can fit.
    const qint64 beforeIni = scr.size() - 8;
    struct Case {
        const char* name;
        QByteArray bytes;
        QString says;
    };
    // These cases sit one step past each bound or at the extremes of a signed 32-bit field, and
    // each expects its own full closing sentence.
    const Case cases[] = {
        {"a piece one byte past the data", withIni(over),
         QStringLiteral("its embedded files add up to more than the file holds (File1DiskSize "
                        "of %1 bytes).")
             .arg(first + player + 1)},
        {"an INI length one byte over",
         scr.left(scr.size() - 8) + le32(qint32(beforeIni + 1)) + le32(1),
         QStringLiteral("it announces a project of %1 bytes, but holds only %2 bytes before that.")
             .arg(beforeIni + 1)
             .arg(beforeIni)},
        {"the largest INI length", scr.left(scr.size() - 8) + le32(INT32_MAX) + le32(1),
         QStringLiteral("it announces a project of 2147483647 bytes, but holds only %1 bytes "
                        "before that.")
             .arg(beforeIni)},
        {"the smallest INI length", scr.left(scr.size() - 8) + le32(INT32_MIN) + le32(1),
         QStringLiteral("it announces a project of -2147483648 bytes, but holds only %1 bytes "
                        "before that.")
             .arg(beforeIni)},
        {"trailer 2", scr.left(scr.size() - 4) + le32(2),
         QStringLiteral("its last four bytes hold 2, where 0 or 1 belongs.")},
        {"trailer -1", scr.left(scr.size() - 4) + le32(-1),
         QStringLiteral("its last four bytes hold -1, where 0 or 1 belongs.")},
    };
    for (const Case& c : cases) {
        const QString path = dirs.writeFile("out/bound.scr", c.bytes);
        try {
            BuiltScreenSaver saver(path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            // Every message ends with the sentence that names the bound, after the common prefix.
            EXPECT_TRUE(e.text().endsWith(c.says)) << c.name << ": " << e.what();
        }
    }

    // An INI of exactly the bytes before its length is within bounds (and no project then: what
    // it holds is read no further here).
    const QByteArray whole = scr.left(scr.size() - 8) + le32(qint32(beforeIni)) + le32(1);
    // MemoryFile wraps the bytes in memory, so the Container is checked directly without
    // BuiltScreenSaver.
    MemoryFile wholeFile(whole.constData(), std::size_t(whole.size()));
    // With the INI taking every byte before its length, the INI starts at offset 0.
    EXPECT_EQ(Container(wholeFile, "whole.scr").iniOffset(), 0);

    // Copies and reads: to the last byte, and not one further.
    const QString path = dirs.path("out/sample.scr");
    BuiltScreenSaver r(path);
    const qint64 size = fileSize(path);
    // The last four bytes read back as the trailer of 1.
    EXPECT_EQ(QByteArray::fromStdString(r.reader().container().read(size - 4, 4)), le32(1));
    // Copying the last four bytes ends exactly at the file's end and must succeed.
    r.copyOut(size - 4, 4, dirs.path("out/last4"));
    try {
        r.copyOut(size - 4, 5, dirs.path("out/last5"));
        ADD_FAILURE() << "copied past the end";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().endsWith(
            QStringLiteral("a piece of 5 bytes at %1 would leave the file.").arg(size - 4)))
            << e.what();
    }
    // A refused copy must not leave a partial output file behind.
    EXPECT_FALSE(QFileInfo::exists(dirs.path("out/last5")));

    // A reader starting part-way into a file reads from its start on, not one byte before.
    const QByteArray wrapped = QByteArray("HEAD") + readFile(path) + QByteArray("TAIL");
    const QString outer = dirs.writeFile("out/wrapped.bin", wrapped);
    BuiltScreenSaver inner(outer, 4, wrapped.size() - 8);
    Container& innerContainer = inner.reader().container();
    // Offsets are absolute within the outer file, so 4 is the screen saver's first byte.
    EXPECT_EQ(QByteArray::fromStdString(innerContainer.read(4, 2)), readFile(path).left(2));
    try {
        // Offset 3 is HEAD's last byte, one byte before the start.
        innerContainer.read(3, 2);
        ADD_FAILURE() << "read before the start";
    } catch (const EngineError& e) {
        EXPECT_TRUE(QString::fromStdString(e.text()).endsWith(
            "a read of 2 bytes at 3 would leave the file."))
            << e.text();
    }
    const QByteArray headed = QByteArray("HEAD") + readFile(path);
    const QString atEnd = dirs.writeFile("out/headed.bin", headed);
    // Starting at 4 and running to the very end of the file is still within bounds.
    EXPECT_NO_THROW(BuiltScreenSaver(atEnd, 4, headed.size() - 4));
    // Begins at -1 and one past the end are refused, here with a size of -1.
    for (std::int64_t begin : {std::int64_t(-1), std::int64_t(headed.size() + 1)}) {
        try {
            BuiltScreenSaver(atEnd, begin, -1);
            ADD_FAILURE() << begin;
        } catch (const Error& e) {
            EXPECT_TRUE(
                e.text().endsWith("the screen saver would reach beyond the end of the file."))
                << e.what();
        }
    }
    try {
        // A size one byte larger than what follows offset 4 would reach past the end.
        BuiltScreenSaver(atEnd, 4, headed.size() - 3);
        ADD_FAILURE() << "one byte past the end";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().endsWith("the screen saver would reach beyond the end of the file."))
            << e.what();
    }
}

TEST_F(BuiltScreenSaverTest, AReaderStartingPartWayRefusesPiecesReachingBeforeItsStart)
{
    const QByteArray scr = buildSample();
    const QByteArray ini = embeddedIni(scr);
    const qsizetype iniAt = scr.size() - 8 - ini.size();
    const qint64 first = real("<scene-one>").size();
    // The size is checked against the screen saver's own start, not only against the outer file's.
    const qint64 player = playerImage.size();
    // The piece next to the player may take the player's bytes, and not one byte more: the
    // bytes before the screen saver's start are another program's.
    auto wrappedWithFirstPiece = [&](qint64 size) {
        QByteArray text = ini;
        text.replace("File1DiskSize=" + QByteArray::number(first),
                     "File1DiskSize=" + QByteArray::number(size));
        return QByteArray("HEAD") + scr.left(iniAt) + text + le32(qint32(text.size())) + le32(1) +
               QByteArray("TAIL");
    };

    // At first + player the first piece starts at the screen saver's start, offset 4 in the outer
    // file.
    const QByteArray fits = wrappedWithFirstPiece(first + player);
    BuiltScreenSaver fitting(dirs.writeFile("out/fits.bin", fits), 4, fits.size() - 8);
    const std::vector<EmbeddedPiece> pieces = fitting.reader().pieces();
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front().offset, 4);

    // One byte before the start is refused, and so are 4 bytes, which reach outer offset 0 still
    // inside the file but in HEAD, and 5 bytes, which would fall before the file.
    for (qint64 over : {1, 4, 5}) {
        const QByteArray bytes = wrappedWithFirstPiece(first + player + over);
        const QString overFile = dirs.writeFile("out/over.bin", bytes);
        try {
            BuiltScreenSaver r(overFile, 4, bytes.size() - 8);
            ADD_FAILURE() << over << " bytes before the start: no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().endsWith(
                QStringLiteral("its embedded files add up to more than the file holds "
                               "(File1DiskSize of %1 bytes).")
                    .arg(first + player + over)))
                << e.what();
        }
    }
}

// Each name is a base fixed by role and index, plus the type only when it is a plain extension.
TEST_F(BuiltScreenSaverTest, ExtractedNamesUseOnlyAPlainExtensionAndNeverClash)
{
    struct Case {
        PieceRole role;
        int index;
        const char* type;
        const char* name;
    } cases[] = {
        {PieceRole::Music, 1, "0.mp3", "music1"},
        {PieceRole::Music, 10, ".mp3", "music10.mp3"},
        {PieceRole::Music, 2, ".MID", "music2.MID"},
        {PieceRole::ScenePicture, 0, ".jpg", "scene0-picture.jpg"},
        {PieceRole::ScenePicture, 1, ".jpg/../../x", "scene1-picture"},
        {PieceRole::SceneSound, 1, ".w av", "scene1-sound"},
        {PieceRole::SceneSound, 2, "..wav", "scene2-sound"},
        {PieceRole::SceneSound, 3, ".", "scene3-sound"},
        {PieceRole::Splash, 0, ".bmp", "splash.bmp"},
        {PieceRole::Background, 0, ".gif.", "background"},
        {PieceRole::Banner, 0, ".abcdefghijklmnop", "banner.abcdefghijklmnop"},
        {PieceRole::PreviewPicture, 0, ".abcdefghijklmnopq", "preview"},
        {PieceRole::Readme, 0, "0.mp3", "readme.txt"},
        {PieceRole::Font, 1, ".ttf", "font1.ttf"},
        {PieceRole::Font, 2, ".otf", "font2.otf"},
    };
    QSet<QString> names;
    // Each name is also checked against those before it, so no two pieces extract to the same
    // file.
    for (const Case& c : cases) {
        const EmbeddedPiece piece{c.role, c.index, c.type, 0, 0};
        const QString name = QString::fromStdString(pieceFileNameText(piece));
        EXPECT_EQ(name, c.name) << c.type;
        EXPECT_FALSE(names.contains(name)) << c.name;
        names.insert(name);
    }
}

TEST(ContainerKeysTest, TheEngineReadsWhatTheStoreWrites)
{
    // The engine reads sizes and counts without the tool's store: it must take every text
    // exactly as the store's integer rule does.
    const char* texts[] = {
        "0",           "17",         " 42 ",        "+5",   "-5",         "0x1F",
        "0X1f",        "$ff",        "$FFFFFFFF",   "-$10", "2147483647", "2147483648",
        "-2147483648", "4294967295", "0x100000000", "",     " ",          "12a",
        "0x",          "$",          "1 2",         "--1",  "1.5",        "99999999999999999999"};
    for (const char* text : texts) {
        // Both start from the same value, so a parser that leaves its output untouched still
        // agrees with one that does the same.
        int store = 12345, engine = 12345;
        const bool storeReads = parseIniInteger(QString::fromLatin1(text), &store);
        EXPECT_EQ(parseProfileInteger(text, &engine), storeReads) << '"' << text << '"';
        if (storeReads) {
            EXPECT_EQ(engine, store) << '"' << text << '"';
        }
    }
    // The keys the build writes are the keys the engine reads.
    EXPECT_EQ(pieceKeys(PieceRole::SceneSound, 3).typeKey, soundTypeKey(3));
    EXPECT_EQ(pieceKeys(PieceRole::SceneSound, 3).sizeKey, soundDiskSizeKey(3));
    EXPECT_EQ(pieceKeys(PieceRole::ScenePicture, 7).sizeKey, sceneDiskSizeKey(7));
    EXPECT_EQ(pieceKeys(PieceRole::Music, 2).sizeKey, musicSizeKey(2));
    EXPECT_EQ(pieceKeys(PieceRole::Music, 2).section, section::Musics);
    EXPECT_EQ(pieceKeys(PieceRole::Readme, 0).sizeKey, key::TxtFileDiskSize);
    EXPECT_EQ(pieceKeys(PieceRole::PreviewPicture, 0).section, section::CustomizePreviewDlg);
}

} // namespace
} // namespace gf::test
