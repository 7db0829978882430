#pragma once

#include "output/buildroutine.h"

#include <QByteArray>
#include <QString>

namespace gf
{

// What a web page of a show is made from and into.
struct WebPageRequest {
    QString workingProjectFile; // the project as plain INI text, read only
    QString readmeTextFile;     // embedded when it exists and is not empty
    QString outputPath;         // the .html file
    QString tempFolder;         // where the show's data is put together first
    QString pageFile;           // the page without a show (webpage.dat beside the tool)
};

// The page without a show that the tool carries beside it (webpage.dat, packed as a stub file):
// the runtime and the page's script and style.
QString webPageFile();

// How many bytes of the show each data element of a page holds (a multiple of 3, so each
// element's base64 text stands alone).
constexpr int kWebPageChunkBytes = 3 << 18;

// Writes the page: `page` (the page without a show) with the show's name as its title, the
// facts the script needs (the data's size, the size of a part, how many parts) and the show's
// `data` file (its pieces and project, as a screen saver carries them after its program) as
// base64 text in data elements, the last part first, so that the project and the pictures of
// the first scenes come early in the file. Throws gf::Error naming the file and the cause.
void writeWebPage(const QByteArray& page, const QString& title, const QString& data,
                  const QString& outputPath);

// Builds the web page: the show's pictures, sounds, fonts and project as the build puts them
// into a screen saver (pictures of other kinds converted as for the players), inside the page.
// Returns the path written. Throws gf::Error naming the file and the cause; nothing is left
// behind then.
QString buildWebPage(const WebPageRequest& request, BuildProgress& progress);

} // namespace gf
