/*
 * Implements the two command-line conversions between an enciphered project and plain INI text.
 * Both go through convert, which checks for exactly two arguments and runs the file transform with
 * the project key. It returns the usage code, the failure code or success.
 */
#include "project/projectcli.h"

#include "platform/error.h"
#include "project/projectcipher.h"

namespace gf
{

namespace
{
int convert(CliContext& cli, const char* usage,
            void (*transform)(const QString&, const QString&, std::uint16_t))
{
    if (cli.args.size() != 2) {
        cli.err << "Usage: glimmerfold " << usage << "\n";
        return CliUsage;
    }
    try {
        // The first argument is the source and the second the destination.
        transform(cli.args[0], cli.args[1], kProjectKey);
    } catch (const Error& e) {
        cli.err << e.text() << "\n";
        return CliFailed;
    }
    cli.out << "Wrote " << cli.args[1] << "\n";
    return CliOk;
}
} // namespace

int runExportIni(CliContext& cli)
{
    return convert(cli, "--export-ini PROJECT.sca OUT.ini", &decipherFile);
}

int runImportIni(CliContext& cli)
{
    return convert(cli, "--import-ini IN.ini PROJECT.sca", &encipherFile);
}

} // namespace gf
