#pragma once

#include "output/buildroutine.h"
#include "output/showlayout.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace gf
{

// What a web page of a show is made from and into.
struct WebPageRequest {
    QString workingProjectFile; // the project as plain INI text, read only
    QString readmeTextFile;     // embedded when it exists and is not empty
    QString outputPath;         // the .html file
    QString tempFolder;         // where the show's data is put together first
    QString pageFile;           // the page without a show (webpage.dat beside the tool)
    // Asked as the page is written: true stops the build, leaving nothing of it. May be empty.
    std::function<bool()> stop;
};

// The page without a show that the tool carries beside it (webpage.dat, packed as a stub file):
// the runtime and the page's script and style.
QString webPageFile();

// How many bytes of the show each data element of a page holds (a multiple of 3, so each
// element's base64 text stands alone).
constexpr int kWebPageChunkBytes = 3 << 18;

// Writes the page: `page` (the page without a show) with the show's name as its title, the
// facts the script needs (the data's size, the size of a part, how many parts) and the show's
// `data` (its pieces and project, as a screen saver carries them after its program) as
// base64 text in data elements, the last part first and then the first (where a reader looks
// for a program's headers), then the rest from the end, so that the project and the pictures
// of the first scenes come early in the file and a page plays while it still loads. Throws
// gf::Error naming the file and the cause. `part` is told each data element written (the count of
// all of them first); `stop` (may be empty) is asked before each, and true ends the writing,
// returning false.
bool writeWebPage(const QByteArray& page, const QString& title, const ShowLayout& data,
                  const QString& outputPath, const std::function<void(int done, int all)>& part,
                  const std::function<bool()>& stop);

// Builds the web page: the show's pictures, sounds, fonts and project as the build puts them
// into a screen saver (pictures of other kinds converted as for the players), inside the page.
// The progress runs over the show's pieces, then over the page's data. Returns the path
// written, or an empty text when stopped. Throws gf::Error naming the file and the cause;
// nothing is left behind then, nor when stopped.
QString buildWebPage(const WebPageRequest& request, BuildProgress& progress);

} // namespace gf
