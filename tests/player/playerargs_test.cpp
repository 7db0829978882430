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

} // namespace
} // namespace gf
