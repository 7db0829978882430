// The command lines a screen saver is started with, as desktops, xscreensaver, Windows and
// people give them: one grammar for the Linux and the Windows player.
#include "engine/screensavercommand.h"

#include <gtest/gtest.h>

namespace gf
{
namespace
{

using Mode = ScreenSaverCommand::Mode;
using Args = std::vector<std::string>;

// Names a failing case by its arguments with one space between them; the separator is skipped
// while the text is still empty, so {"/p", "5678"} gives "/p 5678" and {} gives "".
std::string joined(const Args& args)
{
    std::string text;
    for (const std::string& a : args)
        text += (text.empty() ? "" : " ") + a;
    return text;
}

// One command line and what the parser should make of it; the defaults let a case name only what
// it checks, so most lines give just the arguments and the mode.
struct Case {
    Args args;
    Mode mode;
    std::uint64_t window = 0;
    // Only Invalid cases fill this in; every valid case expects it empty, so a stray message on a
    // good command fails too.
    std::string problem = {};     // Invalid: the sentence the user reads
    // Passed as the second argument of parseScreenSaverCommand; the cases below use it only for
    // the xscreensaver-style window.
    std::string environment = {}; // XSCREENSAVER_WINDOW
};

TEST(ScreenSaverCommandTest, SwitchesOfDesktopsAndWindowsWithTheirWindows)
{
    // With the environment: "-root" and "/s" take their window from it, an explicit "--window-id
    // 99" wins over it, and "/c" ignores it (window 0). "/p" alone is Preview with window 0. Every
    // Invalid case expects window 0, so a failed parse leaves no half-read id behind.
    const Case cases[] = {
        // The show, in every spelling a shell uses.
        {{"/s"}, Mode::Show},
        {{"\\s"}, Mode::Show},
        {{"-s"}, Mode::Show},
        {{"/S"}, Mode::Show},
        {{" /s"}, Mode::Show},
        {{"/s", ""}, Mode::Show},
        // The settings: no argument at all, with or without the window they belong to.
        {{}, Mode::Settings},
        {{"/c"}, Mode::Settings},
        {{"/c:1234"}, Mode::Settings, 1234},
        {{"/C", "5678"}, Mode::Settings, 5678},
        // The display settings' monitor, inside its window or in a window of its own.
        {{"/p", "5678"}, Mode::Preview, 5678},
        {{"/p:5678"}, Mode::Preview, 5678},
        {{"/P", "0x2a"}, Mode::Preview, 0x2a},
        {{"/p"}, Mode::Preview, 0},
        // xscreensaver and the desktops that follow it.
        {{"-root"}, Mode::Show},
        {{"-root"}, Mode::Show, 0x1e00007, "", "0x1e00007"},
        {{"/s"}, Mode::Show, 4242, "", "4242"},
        {{"-window-id", "0x2a"}, Mode::Show, 0x2a},
        {{"--window-id", "99"}, Mode::Show, 99, "", "0x2a"},
        {{"/c"}, Mode::Settings, 0, "", "0x2a"},
        // What no one should start it with.
        {{"/p", "window"}, Mode::Invalid, 0, "/p needs a window id, not window."},
        {{"/p:"}, Mode::Invalid, 0, "/p needs a window id."},
        {{"/p", "99999999999999999999999"},
         Mode::Invalid,
         0,
         "/p needs a window id, not 99999999999999999999999."},
        {{"/c:"}, Mode::Invalid, 0, "/c needs a window handle."},
        {{"/c:abc"}, Mode::Invalid, 0, "/c needs a window handle, not abc."},
        {{"/s:1"}, Mode::Invalid, 0, "/s takes no value."},
        {{"/s", "now"}, Mode::Invalid, 0, "/s takes no value."},
        {{"/p", "1", "2"}, Mode::Invalid, 0, "Unknown argument 2."},
        {{"-window-id"}, Mode::Invalid, 0, "-window-id needs a window id."},
        {{"-window-id", "nope"}, Mode::Invalid, 0, "-window-id needs a window id."},
        {{"-root", "x"}, Mode::Invalid, 0, "-root takes nothing after it."},
        {{"/x"}, Mode::Invalid, 0, "Unknown argument /x."},
        {{"/sx"}, Mode::Invalid, 0, "Unknown argument /sx."},
        {{"s"}, Mode::Invalid, 0, "Unknown argument s."},
        {{"show"}, Mode::Invalid, 0, "Unknown argument show."},
    };
    // No case here gives --stats, so each one must come back with stats off.
    for (const Case& c : cases) {
        const ScreenSaverCommand got = parseScreenSaverCommand(c.args, c.environment);
        // The environment is part of the name because two cases share the arguments "-root" and
        // differ only there.
        const std::string name = joined(c.args) + " | " + c.environment;
        // The parser's own sentence goes with a wrong mode, so the failure shows why it chose
        // Invalid.
        EXPECT_EQ(got.mode, c.mode) << name << ": " << got.problem;
        EXPECT_EQ(got.window, c.window) << name;
        EXPECT_EQ(got.problem, c.problem) << name;
        EXPECT_FALSE(got.stats) << name;
    }
}

// Long options and --stats, which may stand before or after the switch it goes with.
TEST(ScreenSaverCommandTest, LongOptionsAndStatsAnywhere)
{
    // Each field but args and mode defaults, so stats is expected off and folder and problem empty
    // unless a case says otherwise.
    struct LongCase {
        Args args;
        Mode mode;
        bool stats = false;
        std::string folder = {};
        std::string problem = {};
    };
    // "--stats" alone gives Settings, as no arguments at all do, with stats on; --extract takes
    // exactly one folder, so none or two is the same problem.
    const LongCase cases[] = {
        {{"--list"}, Mode::List},
        {{"--licenses"}, Mode::Licenses},
        {{"--extract", "/tmp/out"}, Mode::Extract, false, "/tmp/out"},
        {{"--help"}, Mode::Help},
        {{"-h"}, Mode::Help},
        {{"/?"}, Mode::Help},
        {{"--stats", "/s"}, Mode::Show, true},
        {{"/s", "--stats"}, Mode::Show, true},
        {{"-window-id", "7", "--stats"}, Mode::Show, true},
        {{"--list", "x"}, Mode::Invalid, false, "", "--list takes nothing after it."},
        {{"--licenses", "x"}, Mode::Invalid, false, "", "--licenses takes nothing after it."},
        {{"--extract"}, Mode::Invalid, false, "", "--extract needs one folder."},
        {{"--extract", "a", "b"}, Mode::Invalid, false, "", "--extract needs one folder."},
        {{"--stats"}, Mode::Settings, true},
    };
    // Called without an environment, so only the arguments decide.
    for (const LongCase& c : cases) {
        const ScreenSaverCommand got = parseScreenSaverCommand(c.args);
        EXPECT_EQ(got.mode, c.mode) << joined(c.args) << ": " << got.problem;
        EXPECT_EQ(got.stats, c.stats) << joined(c.args);
        EXPECT_EQ(got.folder, c.folder) << joined(c.args);
        EXPECT_EQ(got.problem, c.problem) << joined(c.args);
    }
}

// --frame-at must come first; --size and --out follow in either order, each once.
TEST(ScreenSaverCommandTest, AFrameAtAGivenTimeNeedsItsTimeSizeAndFile)
{
    // ms, size and out are checked only when problem is empty; the failing cases fill them with
    // zeros and empties.
    struct FrameCase {
        Args args;
        std::int64_t ms;
        Size size;
        std::string out;
        std::string problem; // empty: a FrameAt command
    };
    // A size is WxH with x or X and each side 1 to 16384, so 16384X1 passes and 0x10 or 16385x10
    // fail. The time is whole milliseconds from 0 up, so -1 and 1.5 are refused. An --out of one
    // blank counts as no value, and a second --frame-at is an unknown argument, not a second time.
    const FrameCase cases[] = {
        {{"--frame-at", "1500", "--size", "640x360", "--out", "f.png"},
         1500,
         {640, 360},
         "f.png",
         ""},
        {{"--frame-at", "0", "--out", "a b.bmp", "--size", "16384X1"},
         0,
         {16384, 1},
         "a b.bmp",
         ""},
        {{"--frame-at", "-1", "--size", "1x1", "--out", "f"},
         0,
         {},
         "",
         "--frame-at needs a time in milliseconds, not -1."},
        {{"--frame-at", "1.5", "--size", "1x1", "--out", "f"},
         0,
         {},
         "",
         "--frame-at needs a time in milliseconds, not 1.5."},
        {{"--frame-at", "10", "--size", "0x10", "--out", "f"},
         0,
         {},
         "",
         "--size needs a size such as 1920x1080 (each side 1 to 16384), not 0x10."},
        {{"--frame-at", "10", "--size", "16385x10", "--out", "f"},
         0,
         {},
         "",
         "--size needs a size such as 1920x1080 (each side 1 to 16384), not 16385x10."},
        {{"--frame-at", "10", "--size", "640x360"},
         0,
         {},
         "",
         "--frame-at needs --size WxH and --out FILE."},
        {{"--frame-at", "10", "--size", "640x360", "--out"}, 0, {}, "", "--out needs a value."},
        {{"--frame-at", "10", "--size", "1x1", "--size", "2x2", "--out", "f"},
         0,
         {},
         "",
         "--size is given twice."},
        {{"--frame-at", "10", "--size", "1x1", "--out", "f", "/s"},
         0,
         {},
         "",
         "Unknown argument /s."},
        {{"--frame-at", "10", "--frame-at", "1x1", "--out", "f"},
         0,
         {},
         "",
         "Unknown argument --frame-at."},
        {{"--frame-at", "10", "--size", "1x1", "--out", " "}, 0, {}, "", "--out needs a value."},
        {{"--frame-at"}, 0, {}, "", "--frame-at needs a value."},
    };
    // A failing case checks only the problem and the Invalid mode, then skips the fields that
    // belong to a FrameAt command.
    for (const FrameCase& c : cases) {
        const ScreenSaverCommand got = parseScreenSaverCommand(c.args);
        EXPECT_EQ(got.problem, c.problem) << joined(c.args);
        if (!c.problem.empty()) {
            EXPECT_EQ(got.mode, Mode::Invalid) << joined(c.args);
            continue;
        }
        EXPECT_EQ(got.mode, Mode::FrameAt) << joined(c.args);
        EXPECT_EQ(got.frameAtMs, c.ms) << joined(c.args);
        EXPECT_EQ(got.frameSize, c.size) << joined(c.args);
        EXPECT_EQ(got.frameOut, c.out) << joined(c.args);
    }
}

// parseWindowId returns 0 for anything that is not a whole id: a sign, a bare "0x", trailing
// letters, an empty text, or a number past 64 bits. So 0 stands both for the id 0 and for no id.
TEST(ScreenSaverCommandTest, WindowIdsAreDecimalOrHexadecimal)
{
    const struct {
        const char* text;
        std::uint64_t id;
    } cases[] = {
        {"0X1F", 31},
        {" 12 ", 12},
        {"0x2a", 42},
        {"-3", 0},
        {"0x", 0},
        {"12a", 0},
        {"", 0},
        {"99999999999999999999999", 0},
        {"18446744073709551615", 18446744073709551615u},
    };
    // The text goes with each failure so the case that broke can be told.
    for (const auto& c : cases)
        EXPECT_EQ(parseWindowId(c.text), c.id) << c.text;
}

// The usage text is built for the player's platform; the second argument true adds the X11
// switches.
TEST(ScreenSaverCommandTest, TheUsageNamesTheX11SwitchesOnlyWhereTheyAreGiven)
{
    const std::string x11 = screenSaverUsage("show.scr", true);
    const std::string windows = screenSaverUsage("show.scr", false);
    // rfind from position 0 finds only a match at the start, so this checks that the usage begins
    // with the /s line.
    EXPECT_EQ(x11.rfind("Usage: show.scr /s", 0), 0u) << x11;
    // Switches both players take must be named in both texts.
    for (const char* word : {"/c[:ID]", "/p [ID]", "--stats", "--list", "--extract DIR",
                             "--frame-at MS --size WxH --out FILE"}) {
        EXPECT_NE(x11.find(word), std::string::npos) << word;
        EXPECT_NE(windows.find(word), std::string::npos) << word;
    }
    EXPECT_NE(x11.find("-window-id ID"), std::string::npos);
    // The Windows text must not name -window-id or -root, which only the X11 player accepts.
    EXPECT_EQ(windows.find("-window-id"), std::string::npos);
    EXPECT_EQ(windows.find("-root"), std::string::npos);
}

} // namespace
} // namespace gf
