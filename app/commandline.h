#pragma once

#include "platform/cli.h"

#include <QString>

namespace gf
{

// One command of the command line, such as --export-ini.
struct CliCommand {
    const char* option;  // "--export-ini"
    const char* usage;   // "--export-ini PROJECT.sca OUT.ini"
    const char* summary; // one line for --help
    bool needsGui;       // draws text or images: runs on the offscreen platform
    int (*run)(CliContext& cli);
    // When set, whether a run with these arguments (those after the option) draws after all:
    // one that does not starts quicker without the offscreen platform.
    bool (*drawsWith)(const QStringList& args) = nullptr;
};

// The command the first argument names ("-h" is --help), or null when it names none.
const CliCommand* findCliCommand(const QString& firstArgument);

// Runs the command line when it names a command (--help, --version and the headless
// commands). Returns the exit code, or -1 when the window should start: no argument, or a first
// argument that is not an option (a project path). --help is made by QCommandLineParser from
// the table of commands.
int runCommandLine(int argc, char** argv);

} // namespace gf
