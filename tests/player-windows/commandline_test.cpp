// How the Windows screen saver reads the command lines Windows and users give it.
#include "commandline.h"

#include <gtest/gtest.h>
#include <ostream>

namespace gf::test
{
namespace
{

using Mode = WindowsCommand::Mode;

// One row of the table: the arguments as Windows or a user gives them, the mode the parser must
// choose, and the window id it must read, which is 0 where none is given.
struct CommandCase {
    std::vector<std::string> args;
    Mode mode;
    std::uintptr_t window;
};

// Test names show the arguments, not the bytes of the case.
void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << "args:";
    // Prints the arguments joined by blanks, so a failing row reads "args: /C 5678" rather than a
    // dump of the struct's bytes.
    for (const std::string& a : c.args)
        *out << " " << a;
}

class WindowsCommandLine : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(WindowsCommandLine, GivesModeAndWindow)
{
    const CommandCase& c = GetParam();
    const WindowsCommand command = parseWindowsCommand(c.args);
    // Streams the parser's problem text, so a wrong mode comes with the reason the parser gave.
    EXPECT_EQ(command.mode, c.mode) << command.problem;
    EXPECT_EQ(command.window, c.window);
    // A problem text is set exactly when the mode is Invalid. A valid command that carries a
    // problem fails here, and so does an invalid one without one.
    EXPECT_EQ(command.problem.empty(), c.mode != Mode::Invalid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsCommandLine,
    ::testing::Values(
        // Windows' own starts.
        CommandCase{{"/s"}, Mode::Show, 0}, CommandCase{{"/S"}, Mode::Show, 0},
        CommandCase{{"-s"}, Mode::Show, 0}, CommandCase{{}, Mode::Settings, 0},
        CommandCase{{"/c"}, Mode::Settings, 0}, CommandCase{{"/c:1234"}, Mode::Settings, 1234},
        CommandCase{{"/C", "5678"}, Mode::Settings, 5678},
        CommandCase{{"/p", "4242"}, Mode::Preview, 4242},
        CommandCase{{"/p:4242"}, Mode::Preview, 4242}, CommandCase{{"/p"}, Mode::Preview, 0},
        CommandCase{{"/s", "--stats"}, Mode::Show, 0},
        CommandCase{{"--stats", "/s"}, Mode::Show, 0}, CommandCase{{"/?"}, Mode::Help, 0},
        // What no one should start it with.
        CommandCase{{"/p", "0x12"}, Mode::Invalid, 0}, CommandCase{{"/c:"}, Mode::Invalid, 0},
        CommandCase{{"/c:abc"}, Mode::Invalid, 0}, CommandCase{{"/s:1"}, Mode::Invalid, 0},
        CommandCase{{"/x"}, Mode::Invalid, 0}, CommandCase{{"/sx"}, Mode::Invalid, 0},
        CommandCase{{"show"}, Mode::Invalid, 0},
        CommandCase{{"/p", "99999999999999999999999"}, Mode::Invalid, 0}));

// Only "--stats" sets the flag; "/s" alone leaves it false.
TEST(WindowsCommandLineStats, AreAskedForWithTheShow)
{
    EXPECT_TRUE(parseWindowsCommand({"/s", "--stats"}).stats);
    EXPECT_FALSE(parseWindowsCommand({"/s"}).stats);
}

} // namespace
} // namespace gf::test
