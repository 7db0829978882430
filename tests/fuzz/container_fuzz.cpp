// A screen saver and an installer read from their end, as the players and the setup program
// read them: the input is appended to the start of a small built file, and its last bytes
// stand where the embedded project, its length and the trailer go.
#include "engine/error.h"
#include "engine/files.h"
#include "engine/screensaverlisting.h"
#include "engine/screensaverreader.h"
#include "output/builtscreensaver.h"
#include "platform/error.h"
#include "project/inistore.h"
#include "project/projectkeys.h"
#include "tests/fuzz/fuzzsupport.h"

#include <algorithm>

using namespace gf;

namespace
{

// What stands before the embedded project in a screen saver with one scene: a player program
// and a picture of four bytes.
const QByteArray kPrefix = QByteArray("PLAYER-PROGRAM-IMAGE") + QByteArray("<p0>");

void readPieces(ScreenSaverReader& reader)
{
    reader.container().playerLength(reader.pieces());
    for (const EmbeddedPiece& p : reader.pieces()) {
        if (p.offset < 0 || p.size < 0)
            fuzz::fail("a piece outside the file");
        pieceFileNameText(p);
        reader.pieceLabel(p.role, p.index);
        reader.container().checkPiece(p.offset, p.size);
    }
    reader.settingsTexts();
    screenSaverListing(reader, "bare");
    if (reader.embedded())
        extractedFiles(reader);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = kPrefix + fuzz::bytesOf(data, size);

    // As a player reads itself, and lists what it holds.
    try {
        MemoryFile file(bytes.constData(), std::size_t(bytes.size()));
        ScreenSaverReader reader(file, "saver.scr");
        readPieces(reader);
    } catch (const EngineError&) {
    }

    // As the setup program reads an installer: its INI, then the screen saver before it.
    const QString path = fuzz::writeInput(QStringLiteral("saver.scr"), bytes);
    try {
        SelfInstallerLayout layout = readSelfInstaller(path);
        const IniStore setup(fuzz::writeInput(QStringLiteral("setup.ini"), layout.iniText));
        placeScreenSaver(layout, path,
                         setup.readString(ini::section::Setup, ini::key::ScreenSaverSize));
        BuiltScreenSaver inner(path, layout.screenSaverOffset, layout.screenSaverSize);
        readPieces(inner.reader());
    } catch (const Error&) {
    } catch (const EngineError&) {
    }
    return 0;
}
