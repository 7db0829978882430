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
};

// The command for the first argument, or null when the arguments start the window.
const CliCommand* findCliCommand(const QString& firstArgument);

// Runs the command line when it names a command (--help, --version and the headless
// commands). Returns the exit code, or -1 when the window should start.
int runCommandLine(int argc, char** argv);

} // namespace gf
