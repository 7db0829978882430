// The player's command line as the program without Qt reads it: the same cases as the
// arguments of the Qt player had.
#include "player/playercommandline.h"

#include <gtest/gtest.h>

namespace gf
{
namespace
{

using Mode = PlayerCommand::Mode;
using Args = std::vector<std::string>;

// Builds the failure label, adding a space only once text is non-empty, so {"/p", "5678"} gives
// "/p 5678" with no leading space.
std::string joined(const Args& args)
{
    std::string text;
    for (const std::string& a : args)
        text += (text.empty() ? "" : " ") + a;
    return text;
}

TEST(PlayerCommandLineTest, ScreenSaverSwitchesAndOwnOptions)
{
    struct Case {
        Args args;
        Mode mode;
        std::string argument;
    };
    // The same rows as the Qt parser's test, plus a last one: a /p value that is not a number is
    // Invalid here, and the message names that value.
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
        {{"/p", "window"}, Mode::Invalid, "/p needs a window id, not window."},
    };
    for (const Case& c : cases) {
        const PlayerCommand got = parsePlayerCommandLine(c.args);
        EXPECT_EQ(got.mode, c.mode) << joined(c.args);
        EXPECT_EQ(got.argument, c.argument) << joined(c.args);
    }
}

TEST(PlayerCommandLineTest, DesktopHackConventionsAndWindowIds)
{
    struct Case {
        Args args;
        // Handed to parsePlayerCommandLine as a plain string; empty means the variable is not set.
        std::string environment; // XSCREENSAVER_WINDOW
        Mode mode;
        unsigned long long window;
        bool stats;
    };
    // Each row reads like the Qt parser's: -window-id wins over the environment, /c ignores the
    // environment, a missing or non-numeric -window-id value is Invalid, and a bare /p keeps
    // window 0.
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
        const PlayerCommand got = parsePlayerCommandLine(c.args, c.environment);
        // Label such as "-root | 0x1e00007", so the environment value shows beside the arguments.
        const std::string name = joined(c.args) + " | " + c.environment;
        EXPECT_EQ(got.mode, c.mode) << name;
        EXPECT_EQ(got.windowId, c.window) << name;
        EXPECT_EQ(got.stats, c.stats) << name;
    }
    EXPECT_EQ(parseWindowId("0X1F"), 31u);
    EXPECT_EQ(parseWindowId(" 12 "), 12u);
    EXPECT_EQ(parseWindowId("-3"), 0u);
    // This parser also rejects a bare "0x" prefix, trailing non-digits as in "12a", and a number
    // too large for unsigned long long; each gives 0, the same value as "no window".
    EXPECT_EQ(parseWindowId("0x"), 0u);
    EXPECT_EQ(parseWindowId("12a"), 0u);
    EXPECT_EQ(parseWindowId("99999999999999999999999"), 0u);
}

} // namespace
} // namespace gf
