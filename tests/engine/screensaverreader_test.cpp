// A built screen saver as every front end reads it, made here byte by byte: its pieces and their
// names, the settings window's texts, the --list and --extract views, the web-address rule and
// the check that a show has something to show.
#include "engine/error.h"
#include "engine/files.h"
#include "engine/screensaverlisting.h"
#include "engine/screensaverreader.h"
#include "engine/settingstexts.h"
#include "engine/show.h"
#include "engine/showcheck.h"
#include "engine/webaddress.h"

#include <gtest/gtest.h>
#include <map>

namespace gf::test
{
namespace
{

// Four bytes of v, lowest first; 1 gives 01 00 00 00, and a negative value is written as its
// two's-complement pattern through the unsigned cast.
std::string le32(std::int32_t v)
{
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[std::size_t(i)] = char((std::uint32_t(v) >> (8 * i)) & 0xff);
    return b;
}

// A screen saver: a player program of 100 bytes, the pieces in the order given (file order),
// the INI (the caller's keys by section and each piece's type and size keys) and the trailer 1.
struct Piece {
    // Which kind of piece and which one of that kind; the pair is what containerKeys turns into
    // INI keys.
    PieceRole role;
    int index;
    std::string type;
    std::string bytes;
};
using Sections = std::map<std::string, std::string>;
// The pieces' bytes follow the 100-byte player in vector order, so piece i's offset is 100 plus
// the sizes before it. A role whose typeKey is empty (the readme) writes only a size line. The map
// writes sections sorted by name, not in the order keys were added. The file ends with the INI's
// length and then 1, both as le32.
std::string screenSaver(const std::vector<Piece>& pieces, Sections sections)
{
    std::string body(100, 'P');
    for (const Piece& p : pieces) {
        body += p.bytes;
        const ContainerKeys k = containerKeys(p.role, p.index);
        if (!k.typeKey.empty())
            sections[k.section] += k.typeKey + "=" + p.type + "\n";
        sections[k.section] += k.sizeKey + "=" + std::to_string(p.bytes.size()) + "\n";
    }
    std::string ini;
    for (const auto& [section, lines] : sections)
        ini += "[" + section + "]\n" + lines;
    // The reader finds the INI from the end: the last four bytes are the trailer and the four
    // before are the INI's length.
    return body + ini + le32(std::int32_t(ini.size())) + le32(1);
}

// Out of role and index order on purpose, with scene 1 before scene 0 and music numbered 2, so the
// reader must find each piece by its keys. The sizes 11, 6, 8, 4, 5, 8 put them at 100, 111, 117,
// 125, 129 and 134, as the listing expects. The readme is one Latin-1 byte plus a newline.
const std::vector<Piece> kPieces = {
    {PieceRole::ScenePicture, 1, ".GIF", "<scene one>"},
    {PieceRole::SceneSound, 0, ".wav", "<snd0>"},
    {PieceRole::ScenePicture, 0, ".jpg", "<scene0>"},
    {PieceRole::Music, 2, ".mp3", "<mu>"},
    {PieceRole::Readme, 0, "", "Caf\xe9\n"},
    {PieceRole::Banner, 0, ".png", "<banner>"},
};
// MusicCount=2 while only music 2 is present; File0Name names scene 0 alone; UsingBannerLink=0
// leaves the banner link empty.
const Sections kKeys = {{"Picture", "ImageCount=2\n"},
                        {"Music", "MusicCount=2\n"},
                        {"Pictures", "File0Name=beach.jpg\n"},
                        {"CustomizeSettingDlg", "Author=Ann\nUsingBannerLink=0\n"}};

TEST(ScreenSaverReader, FindsEveryPieceWithItsTypeSizeAndName)
{
    const std::string bytes = screenSaver(kPieces, kKeys);
    MemoryFile file(bytes.data(), bytes.size());
    ScreenSaverReader r(file, "Sea.scr");
    ASSERT_TRUE(r.embedded());
    EXPECT_NO_THROW(r.requireProject());
    ASSERT_EQ(r.pieces().size(), kPieces.size());
    // Each piece should begin where the one before it ended, counted from the end of the player.
    std::int64_t offset = 100;
    for (std::size_t i = 0; i < kPieces.size(); ++i) {
        const Piece& p = kPieces[i];
        const EmbeddedPiece& e = r.pieces()[i];
        EXPECT_EQ(e.role, p.role) << i;
        EXPECT_EQ(e.index, p.index) << i;
        EXPECT_EQ(e.offset, offset) << i;
        EXPECT_EQ(e.size, std::int64_t(p.bytes.size())) << i;
        EXPECT_TRUE(r.has(p.role, p.index)) << i;
        EXPECT_EQ(r.pieceType(p.role, p.index), p.type) << i;
        EXPECT_EQ(r.bytes(p.role, p.index), p.bytes) << i;
        // openPiece hands out a file of the piece's own size, not the whole screen saver.
        const std::unique_ptr<ReadableFile> own = r.openPiece(p.role, p.index);
        EXPECT_EQ(own->size(), std::int64_t(p.bytes.size())) << i;
        offset += std::int64_t(p.bytes.size());
    }
    // MusicCount says 2, but has() goes by the pieces present, and musicPieces lists only index 2.
    EXPECT_FALSE(r.has(PieceRole::Music, 1));
    // A missing piece reads as no bytes, but opening one is an EngineError.
    EXPECT_EQ(r.bytes(PieceRole::Splash, 0), "");
    EXPECT_THROW(r.openPiece(PieceRole::Splash, 0), EngineError);
    EXPECT_EQ(r.musicPieces(), std::vector<int>{2});
    EXPECT_TRUE(r.hasSceneSounds());
    EXPECT_EQ(r.showSetup().scenes.size(), 2u);
    EXPECT_FALSE(r.showSetup().hasSplash);

    // How errors name a piece: the kept file name, else the type; scenes counted from 1.
    EXPECT_EQ(r.pieceLabel(PieceRole::ScenePicture, 0), "the picture of scene 1 (beach.jpg)");
    // Scene 1 has no kept file name, so its type is used; scene indices count from 0 and labels
    // from 1.
    EXPECT_EQ(r.pieceLabel(PieceRole::ScenePicture, 1), "the picture of scene 2 (a .GIF file)");
    EXPECT_EQ(r.pieceLabel(PieceRole::Banner, 0), "the banner (a .png file)");
    // No splash is present, so no name or type follows the words.
    EXPECT_EQ(r.pieceLabel(PieceRole::Splash, 0), "the splash picture");

    // No ScreensaverName key gives the default name; the Latin-1 é of the readme comes back as
    // UTF-8 C3 A9.
    const SettingsTexts t = r.settingsTexts();
    EXPECT_EQ(t.author, "Ann");
    EXPECT_EQ(t.name, "Untitled Screen Saver");
    EXPECT_EQ(t.bannerLink, "");
    EXPECT_EQ(t.readme, "Caf\xc3\xa9\n");
}

TEST(ScreenSaverReader, ListsAndExtractsEveryPieceInFileOrder)
{
    const std::string bytes = screenSaver(kPieces, kKeys);
    MemoryFile file(bytes.data(), bytes.size());
    // A const reader is enough to list and extract.
    const ScreenSaverReader r(file, "Sea.scr");
    const std::int64_t iniOffset = r.container().iniOffset();
    const std::int64_t iniLength = r.container().iniLength();
    // Right-aligns a number in 12 columns, as the listing does; a value of more than 12 digits
    // would make the width negative.
    auto number = [](std::int64_t v) {
        std::string s = std::to_string(v);
        return std::string(12 - s.size(), ' ') + s;
    };
    // The player's row, then the pieces in file order, then the INI with its own offset and
    // length. The readme's type column is empty because it has no type key.
    const std::string expected = "      Offset          Size  Role                  Type\n"
                                 "           0           100  player program\n"
                                 "         100            11  picture of scene 2    .GIF\n"
                                 "         111             6  sound of scene 1      .wav\n"
                                 "         117             8  picture of scene 1    .jpg\n"
                                 "         125             4  music 2               .mp3\n"
                                 "         129             5  readme                \n"
                                 "         134             8  banner                .png\n" +
                                 number(iniOffset) + "  " + number(iniLength) + "  project INI\n" +
                                 "INI length: " + std::to_string(iniLength) + "\nTrailer: 1\n";
    // The second argument only shows for a player without a project, as in the trailer line of the
    // bare player below.
    EXPECT_EQ(screenSaverListing(r, "unused"), expected);

    // The INI comes first as project.ini, then the pieces in file order, each named by role and
    // index with its type as extension; the readme becomes readme.txt.
    const std::vector<ExtractedFile> files = extractedFiles(r);
    const std::vector<std::string> names = {
        "project.ini", "scene1-picture.GIF", "scene0-sound.wav", "scene0-picture.jpg",
        "music2.mp3",  "readme.txt",         "banner.png"};
    ASSERT_EQ(files.size(), names.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].name, names[i]);
    EXPECT_EQ(files[0].offset, iniOffset);
    EXPECT_EQ(files[0].size, iniLength);
    // The third file is scene 0's sound, right after the 11 bytes of scene 1's picture.
    EXPECT_EQ(files[2].offset, 111);
    EXPECT_EQ(files[2].size, 6);
}

// The tool's preview player: no project inside, the working project file and its paths.
TEST(ScreenSaverReader, ABarePlayerShowsTheProjectFileItIsHanded)
{
    // A player with no INI: 60 bytes and a trailer of 0.
    const std::string player = std::string(60, 'P') + le32(0);
    const std::string picture = "<a picture>";
    MemoryFile file(player.data(), player.size());
    ScreenSaverReader r(file, "preview.scr");
    EXPECT_FALSE(r.embedded());
    EXPECT_THROW(r.requireProject(), EngineError);
    EXPECT_EQ(screenSaverListing(r, "no project"),
              "Player program: offset 0, size 60\nTrailer: 0 (no project)\n");
    // There is nothing to extract without a project, so extracting is an error, not an empty list.
    EXPECT_THROW(extractedFiles(r), EngineError);

    // Records each path it is asked for and hands back the picture's bytes for any of them.
    struct Opener : FileOpener {
        const std::string* bytes;
        std::vector<std::string> opened;
        std::unique_ptr<ReadableFile> open(const std::string& path) override
        {
            opened.push_back(path);
            return std::make_unique<MemoryFile>(bytes->data(), bytes->size());
        }
    } opener;
    // The pointer must outlive the reader's reads; the picture lives to the end of the test.
    opener.bytes = &picture;
    // The INI text, the path it was read from, and the opener that pieces are read through. Scene
    // 0 has a Linux path and the splash a Windows one.
    r.useProjectFile("[Picture]\nImageCount=1\n[Pictures]\nFile0=/home/ann/pics/beach.jpg\n"
                     "[Splash]\nSplashScreenImage=C:\\logo.gif\n",
                     "/run/work/project.ini", opener);
    EXPECT_EQ(r.settingsFile(), "/run/work/project.ini");
    EXPECT_TRUE(r.has(PieceRole::ScenePicture, 0));
    EXPECT_TRUE(r.has(PieceRole::Splash, 0));
    EXPECT_FALSE(r.has(PieceRole::Background, 0));
    EXPECT_EQ(r.pieceType(PieceRole::ScenePicture, 0), ".jpg");
    // The label takes the file name after the last backslash of the Windows path.
    EXPECT_EQ(r.pieceLabel(PieceRole::Splash, 0), "the splash picture (logo.gif)");
    EXPECT_EQ(r.bytes(PieceRole::ScenePicture, 0), picture);
    // Only bytes() opened a file: has, pieceType and pieceLabel read nothing, and the splash was
    // never opened.
    EXPECT_EQ(opener.opened, std::vector<std::string>{"/home/ann/pics/beach.jpg"});
    EXPECT_TRUE(r.showSetup().hasSplash);
}

// A file cut 3 or 30 bytes short, or empty, must fail as it is read.
TEST(ScreenSaverReader, ADamagedFileIsAnErrorNamingIt)
{
    const std::string bytes = screenSaver(kPieces, kKeys);
    for (const std::string& cut :
         {bytes.substr(0, bytes.size() - 3), bytes.substr(0, bytes.size() - 30), std::string()}) {
        MemoryFile file(cut.data(), cut.size());
        try {
            ScreenSaverReader r(file, "Sea.scr");
            ADD_FAILURE() << "no error for " << cut.size() << " bytes";
        } catch (const EngineError& e) {
            // The message must begin with the file name and a space, so the user knows which file
            // is damaged.
            EXPECT_EQ(e.text().rfind("Sea.scr ", 0), 0u) << e.text();
        }
    }
}

// readSettingsTexts takes the INI and the readme's raw bytes. Keys are returned as given: the
// file: banner link is kept here, and only isWebAddress judges it.
TEST(SettingsTexts, TheProjectsKeysWithTheToolsDefaults)
{
    const SettingsTexts c = readSettingsTexts(
        ProfileIni("[CustomizeSettingDlg]\n"
                   "ScreensaverName=Harbour Lights\nAuthor=Ann\nCompany=Quay & Co\n"
                   "website=https://harbour.example.org/\nUsingBannerLink=1\n"
                   "BannerLink=file:///etc/passwd\n"),
        "Caf\xe9 au lait\n"); // Latin-1, not valid UTF-8
    EXPECT_EQ(c.name, "Harbour Lights");
    EXPECT_EQ(c.author, "Ann");
    EXPECT_EQ(c.company, "Quay & Co");
    EXPECT_EQ(c.website, "https://harbour.example.org/");
    EXPECT_EQ(c.bannerLink, "file:///etc/passwd");
    EXPECT_EQ(c.readme, "Caf\xc3\xa9 au lait\n");

    // An empty INI gives each default, and a UTF-8 byte-order mark is dropped from the readme.
    const SettingsTexts d = readSettingsTexts(ProfileIni(""), "\xef\xbb\xbfHi");
    EXPECT_EQ(d.name, "Untitled Screen Saver");
    EXPECT_EQ(d.author, "NONAME USER");
    EXPECT_EQ(d.company, "NONAME COMPANY");
    EXPECT_EQ(d.website, "https://glimmerfold.example.org/");
    EXPECT_EQ(d.bannerLink, "https://glimmerfold.example.org/");
    EXPECT_EQ(d.readme, "Hi");
    // A byte-order mark before Latin-1 text goes too.
    EXPECT_EQ(readmeText("\xef\xbb\xbf\xe9"), "\xc3\xa9");
}

// The scheme may be in any case and blanks around the text are trimmed. A user, port, query,
// fragment or bracketed IPv6 host is allowed; another scheme, a missing host or scheme, or a
// blank, quote or backslash inside is refused.
TEST(WebAddress, OnlyHttpOrHttpsWithAHostAndNoBlanks)
{
    const struct {
        const char* text;
        bool web;
    } cases[] = {
        {"https://harbour.example.org/", true},
        {"  HTTP://example.org  ", true},
        {"http://user@example.org:8080/a?b#c", true},
        {"https://[::1]:8080/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"example.org", false},
        {"www.example.org", false},
        {"https://exa mple.org/", false},
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/\\..\\x", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWebAddress(c.text), c.web) << c.text;
    // webAddressText trims spaces and tabs at both ends and keeps the rest.
    EXPECT_EQ(webAddressText("  https://example.org/ \t"), "https://example.org/");
}

// whyNothingToShow asks for each scene's error in turn, an empty string meaning it decodes.
TEST(ShowCheck, SaysWhyAShowWouldShowNothing)
{
    // With no scenes it says so and tries nothing.
    EXPECT_EQ(whyNothingToShow(0, [](int) { return std::string(); }), kNoScenesText);
    // The first scene that decodes ends the search.
    std::vector<int> tried;
    // Scenes 0 and 1 fail and 2 decodes, so the answer is empty and scene 3 is never tried.
    EXPECT_EQ(whyNothingToShow(4,
                               [&](int scene) {
                                   tried.push_back(scene);
                                   return scene < 2 ? "bad " + std::to_string(scene) : "";
                               }),
              "");
    EXPECT_EQ(tried, (std::vector<int>{0, 1, 2}));
    // None: the first five errors, and how many more.
    const std::string why =
        whyNothingToShow(7, [](int scene) { return "bad " + std::to_string(scene); });
    // All seven fail: the heading, the errors of scenes 0 to 4, and "... and 2 more." for the 7 -
    // 5 left.
    EXPECT_EQ(why, std::string(kNoPictureCanBeShown) +
                       "\nbad 0\nbad 1\nbad 2\nbad 3\nbad 4\n... and 2 more.");
}

} // namespace
} // namespace gf::test
