#pragma once

#include "output/containerlayout.h"
#include "output/programsigning.h"
#include "output/showlayout.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace gf
{

class IniStore;

// Where a build reports how far it is: the maximum and the position of a progress bar, and
// (for a terminal) the file being appended.
class BuildProgress
{
public:
    virtual ~BuildProgress() = default;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual void appending(PieceRole role, int index, const QString& path)
    {
        (void)role;
        (void)index;
        (void)path;
    }
    // Something the user should know about a build that goes on: a picture that is damaged.
    virtual void warning(const QString& text) { (void)text; }
    // The picture at `path` is of a kind the players do not decode (WebP, TIFF, HEIC, AVIF): a
    // copy of it as `format` ("PNG" or "JPEG") is embedded instead. Called before appending().
    virtual void converting(PieceRole role, int index, const QString& path, const QString& format)
    {
        (void)role;
        (void)index;
        (void)path;
        (void)format;
    }
};

enum class OutputType { ScreenSaver, SelfInstaller };

struct BuildRequest {
    QString outputPath; // as chosen; its extension becomes .scr or .exe
    OutputType type = OutputType::ScreenSaver;
    QString installTitle;       // self-installer only
    QStringList messageLines;   // self-installer only, joined with nothing between them
    QString workingProjectFile; // the project, read only
    QString projectCopyFile;    // the setup INI file: the copy that is edited and embedded
    QString readmeTextFile;     // embedded when it exists and is not empty
    QString playerStubFile;     // SS.dat; empty: the show alone, without a program before it
    QString setupStubFile;      // ST.dat
    QString tempFolder;         // where a self-installer's intermediate screen saver is built
    // A Windows screen saver and installer signed with this certificate (when one is given): the
    // screen saver before it goes into the installer, then the installer.
    SigningRequest signing;
};

// One step of the embedding, in file order: a file to append (path not empty) and whether the
// step moves the progress on.
struct EmbedStep {
    PieceRole role;
    int index;     // scene number from 0, music number from 1, otherwise 0
    QString path;  // empty: nothing is appended (an empty music entry)
    bool advances; // the step adds one to the progress
};

// The embedding steps of the project in `store`, in the order the files go into the screen
// saver: scenes from the last down to the first, each sound before its picture; splash;
// background in picture mode; music from the last entry down; read-me text; banner; preview
// picture. Throws gf::Error for scene or music counts that cannot be right. (The build
// converts, copies and reports them from the first scene and the first music entry on, each
// copied to its place in this order.)
std::vector<EmbedStep> embedSteps(const IniStore& store, const QString& readmeTextFile);

// The progress total: scenes + music entries + 1, plus one for each of splash, background
// picture, banner and preview picture when present.
int progressTotal(const IniStore& store);

// Builds the output. Returns the path of the written file (.scr or .exe). The players decode
// JPEG, GIF, bitmaps and PNG; a picture of another kind (WebP, TIFF, HEIC, AVIF) is converted
// once, upright, into a PNG when it has transparent pixels and otherwise a JPEG of quality 92
// (once for all the scenes that use it), and that copy is embedded with its type (".png",
// ".jpg"), as the progress is told. A damaged picture that still decodes (a JPEG cut short) is
// embedded, and the progress is warned. Throws
// gf::Error naming the file and the cause on any failure, after removing what the build wrote so
// far (its output and the setup INI file). A picture that does not decode and a sound or music file
// that holds no sound the players play is refused before anything is written, naming the scene
// or setting and the file. A file too large for the 32-bit size fields is refused
// before anything is written, and so is a certificate that cannot sign (a wrong password).
// A Windows program's checksum is set, and it ends at a multiple of eight bytes (its INI ends in
// blank lines), so that a signature needs no padding and the file still ends in its own last
// four bytes.
QString buildOutput(const BuildRequest& request, BuildProgress& progress);

// The show a screen saver carries after its program, described instead of written: the same
// pieces, checks, conversions, progress and project copy as buildOutput() of a screen saver
// without a player program, whose bytes the layout gives run by run. `request.outputPath` is
// the file to be made from it (refused as a piece of the show); converted pictures are left in
// `request.tempFolder` for the layout to name, and the caller removes them. Throws gf::Error
// naming the file and the cause, after removing what it wrote.
ShowLayout planShow(const BuildRequest& request, BuildProgress& progress);

// Writes the project the tool's preview player shows (previewProjectFile(), project/
// workingfiles.h): the working project with its captions filled and its caption fonts named by
// their files, as a build would carry them. The progress hears the build's warnings. Throws
// gf::Error when a file cannot be read or written.
void writePreviewProject(const QString& workingProjectFile, const QString& previewProjectFile,
                         BuildProgress& progress);

// The build time stamp of [Identify] Id: the short local date, a blank and the long time.
QString buildTimeStamp();

} // namespace gf
