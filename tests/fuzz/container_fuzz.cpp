// A screen saver and an installer read from their end, as the player and the setup program
// read them: the input is appended to the start of a small built file, and its last bytes
// stand where the embedded project, its length and the trailer go.
#include "output/containerreader.h"
#include "output/outputlisting.h"
#include "platform/error.h"
#include "player/playerproject.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "project/workingfiles.h"
#include "tests/fuzz/fuzzsupport.h"

#include <QTextStream>
#include <algorithm>

using namespace gf;

namespace
{

// What stands before the embedded project in a screen saver with one scene: a player program
// and a picture of four bytes.
const QByteArray kPrefix = QByteArray("PLAYER-PROGRAM-IMAGE") + QByteArray("<p0>");

void readPieces(ContainerReader& reader)
{
    if (!reader.hasProject())
        return;
    const QString iniPath = fuzz::writeInput(QStringLiteral("embedded.ini"), reader.iniText());
    const IniStore ini(iniPath);
    const std::vector<ContainerPiece> pieces = reader.locatePieces(ini);
    reader.playerLength(pieces);
    for (const ContainerPiece& p : pieces) {
        if (p.offset < 0 || p.size < 0)
            fuzz::fail("a piece outside the file");
        pieceFileName(p);
        reader.read(p.offset, std::min<std::int64_t>(p.size, 64));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path =
        fuzz::writeInput(QStringLiteral("saver.scr"), kPrefix + fuzz::bytesOf(data, size));

    // As the player reads itself, and lists what it holds.
    try {
        ContainerReader reader(path);
        readPieces(reader);
    } catch (const Error&) {
    }
    try {
        PlayerProject project(path, workingProjectFile());
    } catch (const Error&) {
    }
    try {
        ContainerReader reader(path);
        QString listing;
        QTextStream out(&listing);
        listScreenSaver(reader, out);
    } catch (const Error&) {
    }

    // As the setup program reads an installer: its INI, then the screen saver before it.
    try {
        SelfInstallerLayout layout = readSelfInstaller(path);
        const IniStore setup(fuzz::writeInput(QStringLiteral("setup.ini"), layout.iniText));
        placeScreenSaver(layout, path,
                         setup.readString(ini::section::Setup, ini::key::ScreenSaverSize));
        ContainerReader inner(path, layout.screenSaverOffset, layout.screenSaverSize);
        readPieces(inner);
    } catch (const Error&) {
    }
    return 0;
}
