#pragma once

#include <QStringList>
#include <QTextStream>

namespace gf
{

// What a command-line command gets: its arguments (those after its own option) and the
// two streams to write to.
struct CliContext {
    QStringList args;
    QTextStream& out;
    QTextStream& err;
};

// Exit codes of the command-line commands, and of the player, installer and stub packer.
enum CliExit { CliOk = 0, CliFailed = 1, CliUsage = 2 };

} // namespace gf
