/*
 * Table-driven tests check parsePlayerArguments, the parser that takes a QStringList. Each row
 * gives an argument list, and sometimes an XSCREENSAVER_WINDOW value, along with the expected
 * mode, argument, window id and stats flag of the returned PlayerCommand. A failing expectation
 * prints the joined arguments so the row can be found. parseWindowId is checked on its own at the
 * end.
 */
#include "player/playerargs.h"

#include <gtest/gtest.h>

namespace gf
{
namespace
{

using Mode = PlayerCommand::Mode;

TEST(PlayerArgsTest, ScreenSaverSwitchesAndOwnOptions)
{
    struct Case {
        QStringList args;
        Mode mode;
        QString argument;
    };
    // Switch letters are accepted after "/", "\" or "-", in either case and after leading spaces.
    // An empty list means Configure. A value given after a colon or as the next argument ends up
    // in argument. For Invalid rows, argument holds the message, except for "--list x", whose
    // expected argument is empty.
    const Case cases[] = {
        {{"/s"}, Mode::Show, ""},
        {{"\\s"}, Mode::Show, ""},
        {{"-s"}, Mode::Show, ""},
        {{"/S"}, Mode::Show, ""},
        {{" /s"}, Mode::Show, ""},
        {{}, Mode::Configure, ""},
        {{"/c"}, Mode::Configure, ""},
        {{"/c:1234"}, Mode::Configure, "1234"},
        {{"/p", "5678"}, Mode::PreviewMonitor, "5678"},
        {{"/p:5678"}, Mode::PreviewMonitor, "5678"},
        {{"--list"}, Mode::List, ""},
        {{"--extract", "/tmp/out"}, Mode::Extract, "/tmp/out"},
        {{"--help"}, Mode::Help, ""},
        {{"--extract"}, Mode::Invalid, "--extract needs one folder."},
        {{"--list", "x"}, Mode::Invalid, ""},
        {{"/x"}, Mode::Invalid, "Unknown argument /x."},
        {{"/sx"}, Mode::Invalid, "Unknown argument /sx."},
        {{"s"}, Mode::Invalid, "Unknown argument s."},
    };
    for (const Case& c : cases) {
        const PlayerCommand got = parsePlayerArguments(c.args);
        EXPECT_EQ(got.mode, c.mode) << c.args.join(' ').toStdString();
        EXPECT_EQ(got.argument, c.argument) << c.args.join(' ').toStdString();
    }
}

TEST(PlayerArgsTest, DesktopHackConventionsAndWindowIds)
{
    struct Case {
        QStringList args;
        // Passed as the second parameter of parsePlayerArguments; an empty string means no such
        // window.
        QString environment; // XSCREENSAVER_WINDOW
        Mode mode;
        unsigned long long window;
        bool stats;
    };
    // An explicit -window-id beats the environment, so 99 wins over 0x2a. The environment fills
    // windowId for -root and /s but not for /c. A bare /p gives window 0. --stats counts before or
    // after /s.
    const Case cases[] = {
        {{"-root"}, "", Mode::Show, 0, false},
        {{"-root"}, "0x1e00007", Mode::Show, 0x1e00007, false},
        {{"/s"}, "4242", Mode::Show, 4242, false},
        {{"-window-id", "0x2a"}, "", Mode::Show, 0x2a, false},
        {{"-window-id", "99"}, "0x2a", Mode::Show, 99, false},
        {{"-window-id"}, "", Mode::Invalid, 0, false},
        {{"-window-id", "nope"}, "", Mode::Invalid, 0, false},
        {{"/p", "5678"}, "", Mode::PreviewMonitor, 5678, false},
        {{"/p"}, "", Mode::PreviewMonitor, 0, false},
        {{"/p", "window"}, "", Mode::Invalid, 0, false},
        {{"--stats", "/s"}, "", Mode::Show, 0, true},
        {{"/s", "--stats"}, "", Mode::Show, 0, true},
        {{"/c"}, "0x2a", Mode::Configure, 0, false},
    };
    for (const Case& c : cases) {
        const PlayerCommand got = parsePlayerArguments(c.args, c.environment);
        const std::string name = (c.args.join(' ') + " | " + c.environment).toStdString();
        EXPECT_EQ(got.mode, c.mode) << name;
        EXPECT_EQ(got.windowId, c.window) << name;
        EXPECT_EQ(got.stats, c.stats) << name;
    }
    // Hex is read with an upper-case "0X" too (0x1F is 31), spaces around the number are ignored,
    // and a negative value gives 0.
    EXPECT_EQ(parseWindowId("0X1F"), 31u);
    EXPECT_EQ(parseWindowId(" 12 "), 12u);
    EXPECT_EQ(parseWindowId("-3"), 0u);
}

} // namespace
} // namespace gf
