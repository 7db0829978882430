/*
 * Copies the player stub's bytes and the bare trailer into a fresh file. On any exception it
 * deletes the partial file and rethrows. Only a complete file is marked executable.
 */
#include "output/bareplayer.h"

#include "output/containerlayout.h"
#include "output/outputfile.h"
#include "output/stubfile.h"

#include <QFile>

namespace gf
{

void writeBarePlayer(const QString& playerStub, const QString& output)
{
    QFile::remove(output);
    const QByteArray player = loadStub(playerStub);
    OutputFile out(output);
    try {
        out.write(player);
        out.writeInt32(kTrailerBare);
        out.close();
    } catch (...) {
        // Removes the half-written file so a failed write leaves nothing behind; the exception
        // then travels on unchanged.
        QFile::remove(output);
        throw;
    }
    makeExecutable(output);
}

} // namespace gf
