// Packs a program into a stub file: glimmerfold-stubpacker PROGRAM OUT.dat
// Run by the build system for the player (SS.dat) and the installer (ST.dat).
#include "output/stubfile.h"
#include "platform/cli.h"
#include "platform/error.h"
#include "platform/wholefile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Usage: glimmerfold-stubpacker PROGRAM OUT.dat\n");
        return gf::CliUsage;
    }
    try {
        const QByteArray image = gf::readWholeFile(args[1]);
        QByteArray packed = gf::packStub(image);
        // Check the packed file before it is used: it must unpack to the same program.
        QByteArray check = packed;
        gf::unpackStub(check, args[2]);
        if (check != image)
            throw gf::Error(QStringLiteral("%1 does not unpack to %2").arg(args[2], args[1]));
        gf::writeWholeFile(args[2], packed);
    } catch (const gf::Error& e) {
        std::fprintf(stderr, "glimmerfold-stubpacker: %s\n", qPrintable(e.text()));
        return gf::CliFailed;
    }
    return gf::CliOk;
}
